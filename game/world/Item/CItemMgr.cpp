/*
 * Keeps item counts and got flags in the save data and looks up item records in the loaded table.
 * An item number is turned into a table row by findRow, and the row together with the current
 * protagonist selects the stored count. Additions and direct sets are capped by maxCount, and a
 * positive amount also sets the got flag. The table must be loaded before initItems, which sets
 * the row total that getTotalNum walks.
 */
#include "world/Item/CItemMgr.h"

#include "Core/File/CFileHandle.h"
#include "Core/Math/SaturateI32.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/CPlayerDataBase.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Services/CWorldAdapter.h"

#include <algorithm>

CItemMgr* g_itemMgr = nullptr;

namespace {

constexpr i32 kItemStone = 3001;
constexpr i32 kItemSalt = 3003;
constexpr i32 kTalismanNae = 1;
constexpr i32 kTalismanMukade = 8;
constexpr i32 kTalismanBonus = 5;
constexpr i32 kTransparentObject = 3261;
constexpr i32 kTrophyItem = 3274;
constexpr i32 kTrophyTransparentObject = 21;
constexpr i32 kTrophyGetTrophy = 14;
constexpr i32 kFlagCount = 45000;

// Without a character manager, counts and got flags fall back to group 2.
i32 playerGroup() { return g_charMgr ? g_charMgr->playerGroup : 2; }
i32 talisman() { return g_charMgr ? g_charMgr->equipTalisman : 0; }

} // namespace

CItemMgr::CItemMgr() { CWorldAdapter::instance().attach(this); }

// The manager goes after the resource manager at shut-down, which has taken
// the tables and icons with it: they are not touched here.
CItemMgr::~CItemMgr() { CWorldAdapter::instance().detach(this); }

bool CItemMgr::loadItemDataBase() { return replaceShared(itemTable, "ItemDataBase.dat"); }
bool CItemMgr::loadItemConsumeDataBase() { return replaceShared(consumeTable, "ItemConsumeDataBase.dat"); }

void CItemMgr::registerItemIcon(i32 textureId, i32 key, const char* fileName)
{
    // The new icon is requested before the old one's reference is dropped, so a failed request
    // leaves the key's current icon in place.
    CTextureFile* icon = requestShared(fileName, new CTextureFile(textureId));
    if (!icon)
        return;
    auto it = iconTextures.find(key);
    if (it != iconTextures.end())
        it->second->refs -= 1;
    iconTextures[key] = icon;
}

bool CItemMgr::areIconsLoaded() const
{
    for (const auto& entry : iconTextures)
        if (!entry.second->loaded && !entry.second->failed())
            return false;
    return true;
}

void CItemMgr::initItems()
{
    recordCount = itemTable && itemTable->index ? i32(itemTable->index->count) : 0;
    // Clears the counts of the current protagonist only. A count of 0 skips the got flag step, so
    // flags already set remain.
    for (i32 row = 0; row < recordCount; ++row)
        setNumByIndex(row, 0);
}

const ItemRecord* CItemMgr::getItemRecordByIndex(i32 row) const
{
    if (!itemTable || !itemTable->index || !itemTable->index->records || !itemTable->index->ids)
        return nullptr;
    // The row is passed on as given, including the -1 that findRow returns for an unknown item;
    // callers test the result for null.
    return reinterpret_cast<const ItemRecord*>(itemTable->index->record(row));
}

i32 CItemMgr::findRow(i32 itemNo) const
{
    if (!itemTable || !itemTable->index || !itemTable->index->records || !itemTable->index->ids)
        return -1;
    return itemTable->index->find(u32(itemNo));
}

const ItemRecord* CItemMgr::findItemRecord(i32 itemNo) const { return getItemRecordByIndex(findRow(itemNo)); }

i32 CItemMgr::rowCount(i32 row) const
{
    if (row < 0 || row >= kCountedRows || !g_gameData || !g_gameData->items)
        return 0;
    // The two protagonists' counts are interleaved: row 0 uses slots 1 and 2, row 1 uses slots 3
    // and 4, for groups 1 and 2.
    return g_gameData->items->count(2 * row + playerGroup());
}

void CItemMgr::storeRowCount(i32 row, i32 count)
{
    // A row past the counted ones is dropped silently, and rowCount reads it back as 0.
    if (row < 0 || row >= kCountedRows || !g_gameData || !g_gameData->items)
        return;
    g_gameData->items->setCount(2 * row + playerGroup(), count);
}

i32 CItemMgr::maxCount(const ItemRecord& record) const
{
    // Summed in 64 bits so that the bonus cannot overflow a large maximum before it is saturated.
    // The bonus applies only while the matching talisman is equipped.
    i64 max = record.maxCount();
    if ((record.number() == kItemStone && talisman() == kTalismanNae) ||
        (record.number() == kItemSalt && talisman() == kTalismanMukade))
        max += kTalismanBonus;
    return saturateI32(max);
}

namespace {

// The got flag of an item for a protagonist; -1 where it would lie past the flags.
i32 gotFlag(i32 itemNo, i32 group)
{
    // Item 3001 maps to flag 23501 for group 1 and 23001 otherwise. The wide sum keeps extreme
    // item numbers from wrapping into the valid range.
    const i64 flag = i64(itemNo) + (group == 1 ? 20500 : 20000);
    return flag >= 0 && flag < kFlagCount ? i32(flag) : -1;
}

} // namespace

bool CItemMgr::isGot(i32 itemNo) const { return gotFlagValue(itemNo) != 0; }

u8 CItemMgr::gotFlagValue(i32 itemNo) const
{
    const i32 flag = gotFlag(itemNo, playerGroup());
    return flag >= 0 && g_gameData && g_gameData->flags ? g_gameData->flags->get(flag) : 0;
}

const ItemConsumeRecord* CItemMgr::findConsumeRecord(i32 itemNo) const
{
    // The index has checked the file holds its count of records of its
    // stride; a stride below the record's would still read past each one.
    const CDataBaseIndex* index = consumeTable ? consumeTable->index : nullptr;
    if (!consumeTable || !consumeTable->loaded || !index || !index->records || !index->ids ||
        index->stride < ItemConsumeRecord::kSize)
        return nullptr;
    return reinterpret_cast<const ItemConsumeRecord*>(index->findRecord(u32(itemNo)));
}

void CItemMgr::setGot(i32 itemNo)
{
    const i32 flag = gotFlag(itemNo, playerGroup());
    if (flag >= 0 && g_gameData && g_gameData->flags)
        g_gameData->flags->set(flag, 1);
}

i32 CItemMgr::storeLimited(i32 row, const ItemRecord& record, i64 count, bool check)
{
    // Returns the count after the cap, not the change, unlike gain.
    const i32 stored = saturateI32(std::min<i64>(count, maxCount(record)));
    storeRowCount(row, stored);
    // The requested count decides, not the stored one, so an item whose maximum is 0 is still
    // marked as got.
    if (count > 0) {
        setGot(record.number());
        if (check)
            checkCollections(record.attribute(), record.number());
    }
    return stored;
}

i32 CItemMgr::gain(i32 itemNo, i32 n)
{
    const i32 row = findRow(itemNo);
    const ItemRecord* record = getItemRecordByIndex(row);
    if (!record)
        return 0;
    const i32 before = rowCount(row);
    // The sum is formed in 64 bits before the cap. Holding 8 of at most 10 and gaining 5 stores
    // 10.
    const i32 after = saturateI32(std::min<i64>(i64(before) + n, maxCount(*record)));
    storeRowCount(row, after);
    // This runs even when the count was already full and nothing was added.
    if (n > 0) {
        setGot(itemNo);
        checkCollections(record->attribute(), itemNo);
        if (g_gameData && g_gameData->achievements) {
            if (itemNo == kTransparentObject)
                g_gameData->achievements->unlockOnce(kTrophyTransparentObject);
            if (itemNo == kTrophyItem)
                g_gameData->achievements->unlockOnce(kTrophyGetTrophy);
        }
    }
    // The change really made, 2 in a gain of 5 from 8 to a maximum of 10. It is negative if the
    // count held was above the present maximum, as can happen once a talisman's bonus is gone.
    return saturateI32(i64(after) - before);
}

i32 CItemMgr::consume(i32 itemNo) { return decrementByIndex(findRow(itemNo)); }

// Returns the change, -1 or 0, so a caller can tell whether an item was actually taken. An unknown
// item arrives here as row -1.
i32 CItemMgr::decrementByIndex(i32 row)
{
    if (!getItemRecordByIndex(row))
        return 0;
    const i32 count = rowCount(row);
    if (count <= 0)
        return 0;
    storeRowCount(row, count - 1);
    return -1;
}

i32 CItemMgr::setNum(i32 itemNo, i32 count, bool check)
{
    const i32 row = findRow(itemNo);
    const ItemRecord* record = getItemRecordByIndex(row);
    // Passing check as false skips only the collection check; a positive count still sets the got
    // flag. An unknown item stores nothing and returns 0.
    return record ? storeLimited(row, *record, count, check) : 0;
}

i32 CItemMgr::setNumByIndex(i32 row, i32 count)
{
    const ItemRecord* record = getItemRecordByIndex(row);
    return record ? storeLimited(row, *record, count, true) : 0;
}

i32 CItemMgr::getNum(i32 itemNo) const
{
    const i32 row = findRow(itemNo);
    const ItemRecord* record = getItemRecordByIndex(row);
    // Items marked as not counted report 0 whatever their row holds, so an event trigger waiting
    // for one does not fire.
    return record && !record->notCounted() ? rowCount(row) : 0;
}

i32 CItemMgr::getTotalNum(i32 attribute) const
{
    i64 total = 0;
    for (i32 row = 0; row < recordCount; ++row) {
        const ItemRecord* record = getItemRecordByIndex(row);
        // A negative attribute sums over all counted items. Rows beyond kCountedRows add 0.
        if (record && !record->notCounted() && (attribute < 0 || record->attribute() == attribute))
            total += rowCount(row);
    }
    return saturateI32(total);
}

const char* CItemMgr::getItemName(i32 itemNo) const
{
    const ItemRecord* record = findItemRecord(itemNo);
    // The record holds a text number, not the name itself; an unknown item gives null, which
    // callers must handle.
    return record ? getString(u32(record->nameText())) : nullptr;
}
