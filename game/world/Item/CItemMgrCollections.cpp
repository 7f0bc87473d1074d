// The item manager's collection checks and their achievements, and the
// merge of the two protagonists' possessions.

#include "world/Item/CItemMgr.h"

#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"

#include <algorithm>
#include <array>

namespace {

// The house and talisman numbers interleave (3325 is a house item, 3326 and 3327 are talismans),
// so membership is a search in these lists and not a range test.
constexpr std::array<i32, 17> kHouseItems{3311, 3312, 3313, 3314, 3315, 3316, 3317, 3318, 3319, 3320, 3321, 3322,
    3323, 3325, 3328, 3331, 3372};
constexpr std::array<i32, 10> kTalismanItems{3212, 3213, 3214, 3215, 3326, 3327, 3329, 3332, 3333, 3335};

struct NumberRange {
    i32 first;
    i32 count;
    // The end is exclusive: {3347, 10} holds 3347 to 3356.
    bool holds(i32 n) const { return n >= first && n < first + count; }
};
constexpr NumberRange kPuzzlePieces{3347, 10};
constexpr NumberRange kRadioParts{3917, 5};
constexpr NumberRange kRobotParts{3110, 5};

constexpr i32 kTrophyHouse = 27;
constexpr i32 kTrophyConsumables = 29;
constexpr i32 kTrophyCollection = 30;
constexpr i32 kTrophyTalismans = 26;
constexpr i32 kFlagCount = 45000;

void unlock(i32 achievement)
{
    if (g_gameData && g_gameData->achievements)
        g_gameData->achievements->unlockOnce(achievement);
}

// The flag number comes in as 64 bits and is range-checked before it is narrowed, so an item
// number near the int limit plus its base cannot wrap to a valid flag.
bool flagSet(i64 flag)
{
    return flag >= 0 && flag < kFlagCount && g_gameData && g_gameData->flags && g_gameData->flags->get(i32(flag));
}

} // namespace

bool CItemMgr::isHouseItem(i32 itemNo)
{
    return std::find(kHouseItems.begin(), kHouseItems.end(), itemNo) != kHouseItems.end();
}

bool CItemMgr::isTalismanItem(i32 itemNo)
{
    return std::find(kTalismanItems.begin(), kTalismanItems.end(), itemNo) != kTalismanItems.end();
}

// One pass assumes the four sets complete and lets a missing row clear the sets it belongs to. The
// item just gained must already count as got when this runs, or its own row holds its set back.
void CItemMgr::checkCollections(i32 attribute, i32 itemNo)
{
    bool consumables = true;
    bool collection = true;
    bool house = true;
    bool talismans = true;
    for (i32 row = 0; row < recordCount; ++row) {
        const ItemRecord* record = getItemRecordByIndex(row);
        if (!record || record->notCounted() || isGot(record->number()))
            continue;
        if (record->attribute() == ItemRecord::kConsume)
            consumables = false;
        if (record->attribute() == ItemRecord::kCollection)
            collection = false;
        if (isHouseItem(record->number()))
            house = false;
        if (isTalismanItem(record->number()))
            talismans = false;
    }
    // The gained item must belong to the set. Without this test a set that is already full, or has
    // no counted rows, would ask for its achievement on unrelated pickups.
    if (house && isHouseItem(itemNo))
        unlock(kTrophyHouse);
    if (consumables && attribute == ItemRecord::kConsume)
        unlock(kTrophyConsumables);
    if (collection && attribute == ItemRecord::kCollection)
        unlock(kTrophyCollection);
    if (talismans && isTalismanItem(itemNo))
        unlock(kTrophyTalismans);
}

namespace {

// Every counted row of the set is got; true when the table has none.
bool setComplete(const CItemMgr& mgr, const NumberRange& set)
{
    for (i32 row = 0; row < mgr.recordCount; ++row) {
        const ItemRecord* record = mgr.getItemRecordByIndex(row);
        if (record && !record->notCounted() && set.holds(record->number()) && !mgr.isGot(record->number()))
            return false;
    }
    return true;
}

} // namespace

bool CItemMgr::isPuzzleComplete() const { return setComplete(*this, kPuzzlePieces); }
bool CItemMgr::isRadioComplete() const { return setComplete(*this, kRadioParts); }
bool CItemMgr::isRobotComplete() const { return setComplete(*this, kRobotParts); }

// Walks the table by row and turns possession flags into the merged state; rows without a count
// are passed over, and nothing is taken away.
void CItemMgr::integratePlayerItems()
{
    for (i32 row = 0; row < recordCount; ++row) {
        const ItemRecord* record = getItemRecordByIndex(row);
        if (!record || record->notCounted())
            continue;
        const i64 n = record->number();
        // Either flag is enough. Item 3311 is tested at 23811 and then at 23311.
        if (!flagSet(n + 20500) && !flagSet(n + 20000))
            continue;
        // A consumable is recorded by setting its n + 20000 flag, and its count is left alone;
        // other items get a count of one.
        if (record->attribute() == ItemRecord::kConsume) {
            if (n + 20000 < kFlagCount && g_gameData && g_gameData->flags)
                g_gameData->flags->set(i32(n + 20000), 1);
        } else {
            setNumByIndex(row, 1);
        }
    }
}
