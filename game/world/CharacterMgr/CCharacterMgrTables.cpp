// The character manager's four tables and their record finders.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/CDiscoverDataBase.h"
#include "framework/Data/CHoldDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Resource/RequestShared.h"

namespace {

// A table not yet loaded, or one whose index lacks records or ids, gives null here, so the finders
// below can be called before loading and their callers must test the result.
const u8* findIn(const CDataBaseTable* table, i32 id)
{
    if (!table || !table->index || !table->index->records || !table->index->ids)
        return nullptr;
    // The id is looked up as unsigned, so -1 is searched for as 4294967295.
    return table->findRecord(u32(id));
}

} // namespace

bool CCharacterMgr::loadCharacterDB() { return replaceShared(characterDB, "CharacterDataBase.dat"); }
bool CCharacterMgr::loadDiscoverDB() { return replaceShared(discoverDB, "DiscoverDataBase.dat"); }
bool CCharacterMgr::loadPlayerDB() { return replaceShared(playerDB, "PlayerDataBase.dat"); }
bool CCharacterMgr::loadHoldDB() { return replaceShared(holdDB, "HoldDataBase.dat"); }

// True only when all four tables are present and flagged loaded; the finders check a table's index
// instead of this flag.
bool CCharacterMgr::isDBLoaded() const
{
    return characterDB && characterDB->loaded && discoverDB && discoverDB->loaded && playerDB && playerDB->loaded &&
           holdDB && holdDB->loaded;
}

const u8* CCharacterMgr::findCharacterRecord(i32 number) const { return findIn(characterDB, number); }
const u8* CCharacterMgr::findPlayerRecord(i32 id) const { return findIn(playerDB, id); }
const u8* CCharacterMgr::findHoldRecord(i32 id) const { return findIn(holdDB, id); }
