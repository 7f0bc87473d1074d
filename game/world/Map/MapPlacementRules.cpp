/*
 * Decides from the progress flags whether an object record may be placed, and bounds the counts
 * stored in the area data. Flags are read through one helper that gives 0 without game data, so
 * required flags then fail while blocking flags let the record through. The item test starts with
 * the shared required-flag check, then applies a wider blocking check and rules for single items.
 */
#include "world/Map/MapPlacementRules.h"

#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementSet.h"

#include <algorithm>

namespace mapplacement {

namespace {

constexpr u64 kLastFlag = 44999;
constexpr i32 kStatueResource = 49610;
constexpr u32 kStatueFlag = 20193;
constexpr u32 kStatueFlagRead = 20198;
// A blocking flag of an item also blocks as this flag further on.
constexpr u64 kItemBlockingShift = 500;

constexpr i32 kFlagDollsPlaced = 18700;
constexpr i32 kFlagSaltPlaced = 20104;
constexpr i32 kFlagItemsHeld = 18591;
constexpr i32 kFlagItemsReleased = 18670;
constexpr i32 kItemSalt = 3003;
constexpr i32 kItemDoll = 3004;
constexpr i32 kItemDollPart = 3005;

u8 flagByte(u64 flag)
{
    if (flag > kLastFlag || !g_gameData || !g_gameData->flags)
        return 0;
    return g_gameData->flags->get(i32(flag));
}

// Only the value 1 blocks, whereas a required flag is met by any nonzero value.
bool blockedAt(u64 flag) { return flag <= kLastFlag && flagByte(flag) == 1; }

// The sign is tested before the cast, since -1 as unsigned would be cut to the maximum instead of
// 0. With a maximum of 8, a count of 12 gives 8.
u32 limited(i32 count, u32 most) { return count < 0 ? 0u : std::min(u32(count), most); }

} // namespace

bool requiredFlagsPass(const MapObjectRecord& record, bool statueRule)
{
    for (u32 i = 0; i < MapObjectRecord::kFlagCount; ++i) {
        u32 flag = record.requiredFlag(i);
        if (flag == MapObjectRecord::kNoFlag)
            continue;
        // Only with statueRule: record 49610 asking for flag 20193 is tested against 20198
        // instead. Items are checked without this swap.
        if (statueRule && flag == kStatueFlag && record.resourceId() == kStatueResource)
            flag = kStatueFlagRead;
        // A required flag above 44999 can't be met, so its record is never placed.
        if (flag > kLastFlag || flagByte(flag) == 0)
            return false;
    }
    return true;
}

bool blockingFlagsPass(const MapObjectRecord& record)
{
    for (u32 i = 0; i < MapObjectRecord::kFlagCount; ++i) {
        const u32 flag = record.blockingFlag(i);
        if (flag != MapObjectRecord::kNoFlag && blockedAt(flag))
            return false;
    }
    return true;
}

bool itemRulesPass(const MapObjectRecord& record)
{
    if (!requiredFlagsPass(record, false))
        return false;
    for (u32 i = 0; i < MapObjectRecord::kFlagCount; ++i) {
        // Flag 100 also blocks through 600. Flag 44600 shifts to 45100, past the last flag, so
        // only the flag itself counts there.
        const u64 flag = record.blockingFlag(i);
        if (flag != MapObjectRecord::kNoFlag && (blockedAt(flag) || blockedAt(flag + kItemBlockingShift)))
            return false;
    }
    const i32 n = record.resourceId();
    if (!flagByte(kFlagDollsPlaced) && (n == kItemDoll || n == kItemDollPart))
        return false;
    if (!flagByte(kFlagSaltPlaced) && n == kItemSalt)
        return false;
    // Item 3004 is refused whatever the flags say.
    if (n == kItemDoll)
        return false;
    // The first protagonist finds no collection items.
    if (g_charMgr && g_charMgr->playerGroup == 1 && g_itemMgr) {
        // An item without a record is not held back by this rule.
        const ItemRecord* item = g_itemMgr->findItemRecord(n);
        if (item && item->attribute() == ItemRecord::kCollection)
            return false;
    }
    return true;
}

// True from the time flag 18591 is set until 18670 is set too; without game data nothing is held
// back.
bool itemsHeldBack() { return flagByte(kFlagItemsHeld) != 0 && flagByte(kFlagItemsReleased) == 0; }

u32 moveAboutCount(const MapObjectRecord& record)
{
    return limited(record.moveAboutCount(), MapObjectRecord::kPointCount);
}

u32 eventPointCount(const MapObjectRecord& record)
{
    return limited(record.eventPointCount(), MapObjectRecord::kPointCount);
}

u32 variantCount(const MapPlacementSet& set) { return limited(set.variantCount(), MapPlacementSet::kVariantCount); }

u32 variantRecords(const MapPlacementSet& set, u32 variant)
{
    return limited(set.variantRecordCount(variant), MapPlacementSet::kRecordsPerVariant);
}

} // namespace mapplacement
