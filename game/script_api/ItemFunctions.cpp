// The item functions keep nothing of their own: counts and tables are the
// item manager's, the notices the script manager's, the message windows' and
// the menu manager's.
#include "script_api/ItemFunctions.h"

#include "Core/Timer/VirtualVBlank.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/CGameData.h"
#include "framework/Script/ScriptNoOp.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "script_api/ScriptArgs.h"
#include "script_api/ScriptMessageWindows.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

#include <cmath>
#include <vector>

namespace {

// Lua natives that let scripts give, take, count and query the player's items and ask for the item
// screens. A native reads its arguments first, empties the Lua stack with lua_settop, works on one
// of the manager globals and pushes its answer; the C++ return value tells Lua how many results
// were pushed. Arguments must be read before the stack is cleared, because afterwards they are
// gone. The manager pointers are tested before use, so a missing manager gives a neutral answer
// such as 0, -1 or false. The tables at the end bind the script names to the natives.
constexpr u32 kGainedText = 10025;
constexpr i32 kNoticeFrames = 120; // when the script gives 0
constexpr f32 kNoticeY = 450.0f;
constexpr i32 kNoticeFont = 1;
constexpr i32 kNoPopup = -1;
constexpr i32 kDogFlag = 20;
constexpr i32 kTalismanDiary = 4;
constexpr i32 kTalismanDog = 7;
// Both ends belong to the set: 3347 to 3356 are ten item numbers, 3110 to 3114 are five.
constexpr i32 kPuzzleFirst = 3347, kPuzzleLast = 3356;
constexpr i32 kRobotFirst = 3110, kRobotLast = 3114;
// The pages of the item menu the openers ask for.
constexpr i32 kConsumablePage = 0, kKeyItemPage = 1, kCollectionPage = 2, kTalismanPage = 4;
// The attributes GetTotalNum sums; 3 and above have no items.
constexpr i32 kAttributeLimit = 3;

// Without a character manager this reads 0, which equals neither talisman constant, so the
// talisman rules below stay off.
i32 talisman() { return g_charMgr ? g_charMgr->equipTalisman : 0; }

// equippedIndex is a table row, not an item number, hence the lookup by index. Callers must test
// for null.
const ItemRecord* equippedRecord()
{
    return g_itemMgr ? g_itemMgr->getItemRecordByIndex(g_itemMgr->equippedIndex) : nullptr;
}

// A key or collection item's notice: the windows cleared, its name over
// the "gained" line in the middle of the screen for `frames` (30 a second).
void showGainNotice(const ItemRecord& record, i32 frames)
{
    CMessageWindowMgr* windows = scriptWindows();
    if (!windows)
        return;
    // A text that is not found is left out, since a null in the middle would look like the end of
    // the list.
    std::vector<const char*> lines;
    for (const char* line : {getString(u32(record.nameText())), getString(kGainedText)})
        if (line)
            lines.push_back(line);
    // No line count is passed with the array, so this null marks its end.
    lines.push_back(nullptr);
    windows->createTextWindowWithLines(kNoticeFont, 0.0f, 1.0f, 1.0f, scriptFrames(frames), false, true, lines.data(),
                                       0.0f, kNoticeY);
}

// The gain is made first, and the item's kind then decides what is shown and returned. An item
// without a record shows nothing and returns the change; a consumable feeds the gain counter and
// returns the change; the rest get the text notice and the popup and return 1.
int VwItemGain(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    const i32 count = argInt(L, 2);
    const bool showText = argFlagNonZero(L, 3);
    i32 frames = argInt(L, 4);
    const i32 popup = argInt(L, 5); // missing reads 0: the popup shows
    lua_settop(L, 0);
    const i32 change = g_itemMgr ? g_itemMgr->gain(item, count) : 0;
    const ItemRecord* record = g_itemMgr ? g_itemMgr->findItemRecord(item) : nullptr;
    if (!record) {
        pushNumber(L, change);
        return 1;
    }
    // Consumables leave here, so the frames, text and popup arguments have no effect on them. The
    // change only decides which number is shown: with a count of 3, a change above 0 sends 3 and a
    // change of 0 sends 0.
    if (record->attribute() == ItemRecord::kConsume) {
        // A counter of 0 only shows while none of the item shows yet.
        if (g_scriptMgr)
            g_scriptMgr->addItemGain(item, change > 0 ? count : 0);
        pushNumber(L, change);
        return 1;
    }
    // Done even when the script asks for no text, so older windows do not stay up beside the
    // popup.
    if (CMessageWindowMgr* windows = scriptWindows())
        windows->clear();
    // Replaced before both uses, so text and popup get the same length: 120 frames at 30 a second
    // are 4 seconds.
    if (frames == 0)
        frames = kNoticeFrames;
    if (showText)
        showGainNotice(*record, frames);
    if (g_menuMgr) {
        // Only exactly -1 holds the popup back. The item number below is stored either way.
        if (popup != kNoPopup)
            g_menuMgr->startItemGain(frames);
        g_menuMgr->itemGainItem = item;
    }
    // Fixed at 1 whatever gain returned, so here a script cannot tell from the result whether the
    // count changed.
    pushNumber(L, 1);
    return 1;
}

// Shows nothing and returns the change for every kind of item, where VwItemGain answers 1 for
// those that are not consumables.
int VwItemGainNoMessage(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    const i32 count = argInt(L, 2);
    lua_settop(L, 0);
    pushNumber(L, g_itemMgr ? g_itemMgr->gain(item, count) : 0);
    return 1;
}

int VwItemConsume(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    lua_settop(L, 0);
    if (g_itemMgr)
        g_itemMgr->consume(item);
    return 0;
}

// Starts the popup on its own. The frames go through as given, so 0 does not become 120 here, and
// itemGainItem is left as it was.
int VwItemGainDraw(lua_State* L) noexcept
{
    const i32 frames = argInt(L, 1);
    lua_settop(L, 0);
    if (g_menuMgr)
        g_menuMgr->startItemGain(frames);
    return 0;
}

int VwItemGainDrawDelete(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_menuMgr)
        g_menuMgr->itemGainTimer = 0;
    return 0;
}

// A negative item number answers 0 without reaching the manager.
int VwItemGetNum(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    lua_settop(L, 0);
    pushNumber(L, g_itemMgr && item >= 0 ? g_itemMgr->getNum(item) : 0);
    return 1;
}

int VwItemSetNum(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    const i32 count = argInt(L, 2);
    lua_settop(L, 0);
    // Capped like a gain; a negative count is stored as it is.
    if (g_itemMgr && item >= 0)
        g_itemMgr->setNum(item, count, true);
    return 0;
}

// The count of the table row; 0 outside the table and for a row without count.
i32 countOfRow(i32 row)
{
    // This lookup is also the range check: rowCount is reached only for a row that has a record.
    const ItemRecord* record = g_itemMgr ? g_itemMgr->getItemRecordByIndex(row) : nullptr;
    return record && !record->notCounted() ? g_itemMgr->rowCount(row) : 0;
}

// Takes a table row, as VwItemSelectUiGetItemIndex returns it, not an item number.
int VwItemGetNumByIndex(lua_State* L) noexcept
{
    const i32 row = argInt(L, 1);
    lua_settop(L, 0);
    pushNumber(L, countOfRow(row));
    return 1;
}

int VwItemGetTotalNum(lua_State* L) noexcept
{
    const i32 attribute = argInt(L, 1);
    lua_settop(L, 0);
    pushNumber(L, g_itemMgr && attribute < kAttributeLimit ? g_itemMgr->getTotalNum(attribute) : 0);
    return 1;
}

// Counts the equipped row through countOfRow, so an equipped item that is not counted reads 0.
int VwItemCheckItemNum(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_itemMgr ? countOfRow(g_itemMgr->equippedIndex) : 0);
    return 1;
}

// -1 stands for nothing equipped; a record numbered 0 or below is treated the same way.
int VwItemGetEquipItemId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const ItemRecord* record = equippedRecord();
    pushNumber(L, record && record->number() > 0 ? record->number() : -1);
    return 1;
}

// The record is looked up first, so the got flag is read only for numbers the table knows.
int VwItemIsItemGet(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    lua_settop(L, 0);
    const bool known = g_itemMgr && g_itemMgr->findItemRecord(item);
    pushNumber(L, known ? g_itemMgr->gotFlagValue(item) : 0);
    return 1;
}

int VwItemIntegratePlayerItem(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_itemMgr)
        g_itemMgr->integratePlayerItems();
    return 0;
}

// Tests the number alone, not whether the player owns the item: for the puzzle, 3356 is true and
// 3357 false.
int inRange(lua_State* L, i32 first, i32 last)
{
    const i32 item = argInt(L, 1);
    lua_settop(L, 0);
    pushFlag(L, item >= first && item <= last);
    return 1;
}

int VwItemIsPuzzleParts(lua_State* L) noexcept { return inRange(L, kPuzzleFirst, kPuzzleLast); }
int VwItemIsRobotParts(lua_State* L) noexcept { return inRange(L, kRobotFirst, kRobotLast); }

// One body for the three set checks; the member pointer picks the check, and a missing manager
// means not complete.
int isComplete(lua_State* L, bool (CItemMgr::*complete)() const)
{
    lua_settop(L, 0);
    pushFlag(L, g_itemMgr && (g_itemMgr->*complete)());
    return 1;
}

int VwItemCheckPuzzleComplete(lua_State* L) noexcept { return isComplete(L, &CItemMgr::isPuzzleComplete); }
int VwItemCheckRadioComplete(lua_State* L) noexcept { return isComplete(L, &CItemMgr::isRadioComplete); }
int VwItemCheckRobotComplete(lua_State* L) noexcept { return isComplete(L, &CItemMgr::isRobotComplete); }

int VwItemGetEquipTalismanNo(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, talisman());
    return 1;
}

// Either source is enough: game flag 20, or talisman 7 being worn.
int VwItemIsTakingDog(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const bool dogFlag = g_gameData && g_gameData->flags && g_gameData->flags->get(kDogFlag) != 0;
    pushFlag(L, dogFlag || talisman() == kTalismanDog);
    return 1;
}

int VwItemGetFireFlyLightTime(lua_State* L) noexcept
{
    const i32 frames = argInt(L, 1);
    lua_settop(L, 0);
    // Turns frames at 30 a second into frames at the current rate, dropping the fraction: 45
    // frames at a rate of 60 give 60 / 30 * 45 = 90.
    const i32 t = truncToI32(std::trunc(f32(g_frameRate.load()) / 30.0f * f32(frames)));
    // Talisman 4 doubles the time, 90 becoming 180. The doubling is done in 64 bits, so a large
    // time cannot overflow before fitI32 gets it.
    pushNumber(L, talisman() == kTalismanDiary ? fitI32(2 * i64(t)) : t);
    return 1;
}

// Reads the item argument and clears the stack, so callers must not read arguments after it.
const ItemConsumeRecord* consumeRecord(lua_State* L)
{
    const i32 item = argInt(L, 1);
    lua_settop(L, 0);
    return g_itemMgr ? g_itemMgr->findConsumeRecord(item) : nullptr;
}

int VwConsumeGetDatabaseThrowDistance(lua_State* L) noexcept
{
    const ItemConsumeRecord* record = consumeRecord(L);
    pushNumber(L, record ? record->throwDistance() : 0);
    return 1;
}

int VwConsumeGetDatabaseIsGather(lua_State* L) noexcept
{
    const ItemConsumeRecord* record = consumeRecord(L);
    pushFlag(L, record && record->gather() > 0);
    return 1;
}

int VwConsumeGetDatabaseDeleteFlame(lua_State* L) noexcept
{
    const ItemConsumeRecord* record = consumeRecord(L);
    pushNumber(L, record ? record->deleteFrames() : 0); // as stored, not scaled
    return 1;
}

// The in-game scene turns the request into the screen at its next update.
int openPage(lua_State* L, i32 page)
{
    lua_settop(L, 0);
    if (g_menuMgr) {
        // Drops the number VwItemGain may have left here before a page is requested.
        g_menuMgr->itemGainItem = -1;
        // There is room for one request, so a second one made before the scene takes the first
        // replaces it.
        g_menuMgr->itemPageRequest = page;
    }
    return 0;
}

int VwItemUseItemPageOpen(lua_State* L) noexcept { return openPage(L, kConsumablePage); }
int VwItemKeyItemPageOpen(lua_State* L) noexcept { return openPage(L, kKeyItemPage); }
int VwItemCollectionItemPageOpen(lua_State* L) noexcept { return openPage(L, kCollectionPage); }
int VwOpenEquipTalisman(lua_State* L) noexcept { return openPage(L, kTalismanPage); }

// Only reads the result and does not reset it, so asking twice can give the same answer.
int VwItemGetItemPageResult(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_menuMgr ? g_menuMgr->pageResult : -1);
    return 1;
}

// VwItemUpdateKeyItem is bound to the shared no-op, so scripts can still call the name.
constexpr ScriptFunctionEntry kItemFunctions[] = {
    {"VwItemGain", &VwItemGain},
    {"VwItemGainNoMessage", &VwItemGainNoMessage},
    {"VwItemConsume", &VwItemConsume},
    {"VwItemGainDraw", &VwItemGainDraw},
    {"VwItemGainDrawDelete", &VwItemGainDrawDelete},
    {"VwItemGetNum", &VwItemGetNum},
    {"VwItemSetNum", &VwItemSetNum},
    {"VwItemGetNumByIndex", &VwItemGetNumByIndex},
    {"VwItemGetTotalNum", &VwItemGetTotalNum},
    {"VwItemCheckItemNum", &VwItemCheckItemNum},
    {"VwItemGetEquipItemId", &VwItemGetEquipItemId},
    {"VwItemIsItemGet", &VwItemIsItemGet},
    {"VwItemIntegratePlayerItem", &VwItemIntegratePlayerItem},
    {"VwItemUpdateKeyItem", &scriptNoOp},
    {"VwItemIsPuzzleParts", &VwItemIsPuzzleParts},
    {"VwItemIsRobotParts", &VwItemIsRobotParts},
    {"VwItemCheckPuzzleComplete", &VwItemCheckPuzzleComplete},
    {"VwItemCheckRadioComplete", &VwItemCheckRadioComplete},
    {"VwItemCheckRobotComplete", &VwItemCheckRobotComplete},
    {"VwItemGetEquipTalismanNo", &VwItemGetEquipTalismanNo},
    {"VwItemIsTakingDog", &VwItemIsTakingDog},
    {"VwItemGetFireFlyLightTime", &VwItemGetFireFlyLightTime},
    {"VwConsumeGetDatabaseThrowDistance", &VwConsumeGetDatabaseThrowDistance},
    {"VwConsumeGetDatabaseIsGather", &VwConsumeGetDatabaseIsGather},
    {"VwConsumeGetDatabaseDeleteFlame", &VwConsumeGetDatabaseDeleteFlame},
    {"VwItemUseItemPageOpen", &VwItemUseItemPageOpen},
    {"VwItemKeyItemPageOpen", &VwItemKeyItemPageOpen},
    {"VwItemCollectionItemPageOpen", &VwItemCollectionItemPageOpen},
    {"VwOpenEquipTalisman", &VwOpenEquipTalisman},
    {"VwItemGetItemPageResult", &VwItemGetItemPageResult},
};

constexpr ScriptFunctionEntry kWarpResultFunctions[] = {
    {"VwMapGetJizoWarpResult", &VwItemGetItemPageResult},
};

} // namespace

ScriptFunctionTable itemFunctions() { return kItemFunctions; }
ScriptFunctionTable warpResultFunctions() { return kWarpResultFunctions; }
