// The character manager's four tables and their record finders.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CDiscoverDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Resource/RequestShared.h"

namespace {

// Drops this manager's reference to the previous table of the kind and
// requests the file with a new one, which the manager keeps; a table of that
// name still live is shared instead (the answer is then false).
template <class Table>
bool reload(Table*& slot, const char* name)
{
    if (slot)
        slot->refs -= 1;
    auto* fresh = new Table;
    slot = requestShared(name, fresh);
    return slot == fresh;
}

const u8* findIn(const CDataBaseTable* table, i32 id)
{
    if (!table || !table->index || !table->index->records || !table->index->ids)
        return nullptr;
    return table->findRecord(u32(id));
}

} // namespace

bool CCharacterMgr::loadCharacterDB() { return reload(characterDB, "CharacterDataBase.dat"); }
bool CCharacterMgr::loadDiscoverDB() { return reload(discoverDB, "DiscoverDataBase.dat"); }
bool CCharacterMgr::loadPlayerDB() { return reload(playerDB, "PlayerDataBase.dat"); }
bool CCharacterMgr::loadHoldDB() { return reload(holdDB, "HoldDataBase.dat"); }

bool CCharacterMgr::isDBLoaded() const
{
    return characterDB && characterDB->loaded && discoverDB && discoverDB->loaded && playerDB && playerDB->loaded &&
           holdDB && holdDB->loaded;
}

const u8* CCharacterMgr::findCharacterRecord(i32 number) const { return findIn(characterDB, number); }
const u8* CCharacterMgr::findPlayerRecord(i32 id) const { return findIn(playerDB, id); }
const u8* CCharacterMgr::findHoldRecord(i32 id) const { return findIn(holdDB, id); }
