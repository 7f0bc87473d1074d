// The item wheel over the player and the item characters the player puts
// on the map.
#include "script_api/ItemWheelFunctions.h"

#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/WorldInterface/CItemWheel.h"
#include "script_api/CheckSearch.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Item/ItemRecord.h"

#include <memory>

namespace {

// Lua natives for two linked jobs: running the item wheel, and turning the equipped item into a
// character on the map. The wheel belongs to the script manager and works as a state machine; the
// natives here request changes such as opening, a turn or closing, and scripts poll its state to
// learn when to go on. The wheel's selection and the item manager's equippedIndex are both table
// rows, and a choice copies the first into the second. Putting an item down then takes one from
// that equipped row.
constexpr f32 kThrowStartX = 480.0f;
constexpr f32 kThrowStartY = 272.0f;
constexpr f32 kBagZOffset = 100.0f;

// A borrowed pointer, null while no wheel exists. Each native fetches it again instead of keeping
// it between calls.
CItemWheel* wheel() { return g_scriptMgr ? g_scriptMgr->itemWheel.get() : nullptr; }

// The first row of the table with that attribute the player owns; -1 none
// (and for the attribute -1).
i32 firstOwnedRow(i32 attribute)
{
    // Uses the item manager without a test, so the caller must have checked it. The count is asked
    // by item number, but the result is the row.
    for (i32 row = 0; row < g_itemMgr->recordCount; ++row) {
        const ItemRecord* record = g_itemMgr->getItemRecordByIndex(row);
        if (record && record->attribute() == attribute && g_itemMgr->getNum(record->number()) > 0)
            return row;
    }
    return -1;
}

// Opens the wheel for the attribute set beforehand and returns whether there is one. Nothing is
// built when no attribute is set or the player owns no item of it.
int VwItemSelectUiOpen(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const i32 attribute = g_itemMgr ? g_itemMgr->wheelAttribute : -1;
    const i32 first = g_itemMgr && attribute != -1 ? firstOwnedRow(attribute) : -1;
    if (first < 0 || !g_scriptMgr) {
        pushFlag(L, false);
        return 1;
    }
    g_scriptMgr->openItemWheel();
    CItemWheel* w = wheel();
    if (!w) { // no main player to carry it
        pushFlag(L, false);
        return 1;
    }
    // The consumable ready in hand stays chosen while one is left.
    const ItemRecord* equipped = g_itemMgr->getItemRecordByIndex(g_itemMgr->equippedIndex);
    const bool keep = attribute == ItemRecord::kConsume && equipped && g_itemMgr->getNum(equipped->number()) > 0;
    // For attributes other than consumables this happens at every opening, so the wheel starts at
    // the first owned row.
    if (!keep)
        g_itemMgr->equippedIndex = first;
    w->selection = g_itemMgr->equippedIndex;
    // Only a freshly built wheel starts to open; one in another state keeps it.
    if (w->state == CItemWheel::kBuilt)
        w->state = CItemWheel::kOpening;
    pushFlag(L, true);
    return 1;
}

// True while the wheel exists in any state, closing and finished included.
int VwItemSelectUiIsOpen(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushFlag(L, wheel() != nullptr);
    return 1;
}

int VwItemSelectUiIsIdle(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CItemWheel* w = wheel();
    pushFlag(L, w && w->state == CItemWheel::kIdle);
    return 1;
}

// No wheel counts as finished, so a script waiting for the end does not hang when none was opened.
int VwItemSelectUiIsFinished(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CItemWheel* w = wheel();
    pushFlag(L, !w || w->state == CItemWheel::kFinished);
    return 1;
}

// A turn starts only from idle; a request at another time is dropped, not queued. The selection
// does not move yet, only the state and the counters of the turn are set.
void startTurn(lua_State* L, CItemWheel::State turn)
{
    lua_settop(L, 0);
    CItemWheel* w = wheel();
    if (!w || w->state != CItemWheel::kIdle)
        return;
    w->state = turn;
    w->frame = 0;
    w->rotation = 0;
}

// Turning right leads to the previous owned row and turning left to the next, as
// VwItemSelectUiChoice shows when it cuts a turn short.
int VwItemSelectUiRightRoll(lua_State* L) noexcept
{
    startTurn(L, CItemWheel::kRollingRight);
    return 0;
}

int VwItemSelectUiLeftRoll(lua_State* L) noexcept
{
    startTurn(L, CItemWheel::kRollingLeft);
    return 0;
}

int VwItemSelectUiChoice(lua_State* L) noexcept
{
    lua_settop(L, 0);
    CItemWheel* w = wheel();
    if (!w)
        return 0;
    // A turn under way ends at once where it was going.
    if (w->state == CItemWheel::kRollingRight)
        w->selection = w->previousOwnedIndex();
    else if (w->state == CItemWheel::kRollingLeft)
        w->selection = w->nextOwnedIndex();
    // From idle or a turn the wheel starts closing with its counters at 0. A wheel still opening,
    // or already closing, keeps its state.
    if (w->state == CItemWheel::kIdle || w->state == CItemWheel::kRollingRight
        || w->state == CItemWheel::kRollingLeft) {
        w->state = CItemWheel::kClosing;
        w->frame = 0;
        w->rotation = 0;
    }
    // Runs whatever the state was, and after a cut turn has moved the selection, so the row
    // equipped is the one the turn was heading for.
    if (g_itemMgr)
        g_itemMgr->equippedIndex = w->selection;
    return 0;
}

int VwItemSelectUiClose(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (CItemWheel* w = wheel())
        w->close();
    return 0;
}

// Translates the selected row into an item number; -1 without a wheel or without a record for the
// row.
int VwItemSelectUiGetItemId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CItemWheel* w = wheel();
    const ItemRecord* record = w && g_itemMgr ? g_itemMgr->getItemRecordByIndex(w->selection) : nullptr;
    pushNumber(L, record ? record->number() : -1);
    return 1;
}

int VwItemSelectUiGetItemIndex(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CItemWheel* w = wheel();
    pushNumber(L, w ? w->selection : -1);
    return 1;
}

// Kept in the item manager, not in the wheel, so it can be set before a wheel exists.
// VwItemSelectUiOpen reads it, and -1 makes that refuse.
int VwItemSelectUiSetAttribute(lua_State* L) noexcept
{
    const i32 attribute = argInt(L, 1);
    lua_settop(L, 0);
    if (g_itemMgr)
        g_itemMgr->wheelAttribute = attribute;
    return 0;
}

int VwItemSelectUiGetAttribute(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_itemMgr ? g_itemMgr->wheelAttribute : -1);
    return 1;
}

// One of the equipped item leaves the player's stock as a new item
// character at the current object; empty when none is left to give. The
// character manager is checked first, so no item is taken for nothing.
std::shared_ptr<CCharacter> putDownEquipped()
{
    if (!g_itemMgr || !g_charMgr)
        return nullptr;
    const i32 row = g_itemMgr->equippedIndex;
    const ItemRecord* record = g_itemMgr->getItemRecordByIndex(row);
    // An item that is not counted gives 0 here and so cannot be put down.
    const i32 count = record && !record->notCounted() ? g_itemMgr->rowCount(row) : 0;
    if (count <= 0)
        return nullptr;
    g_itemMgr->decrementByIndex(row);
    const i32 id = g_charMgr->create(VW_CHARACTER_TYPE_ITEM);
    const std::shared_ptr<CCharacter> item = g_charMgr->get(VW_CHARACTER_TYPE_ITEM, id);
    if (!item)
        return nullptr;
    // Set before runScript, so the item's script starts with its number in place.
    item->setResourceId(record->number());
    item->runScript();
    // Comes after runScript, so it replaces a position set during that call. It stands only when
    // there is no current object to copy from below.
    item->setPosition(kThrowStartX, kThrowStartY, 0.0f);
    // That first move may have turned it.
    item->autoDirection = 0;
    // The scroll values are copied along with the position, so the item matches the object in
    // both.
    if (const std::shared_ptr<CCharacter> current = lockCurrentObject()) {
        item->setPosition(current->x, current->y, current->z);
        item->scrollX = current->scrollX;
        item->scrollY = current->scrollY;
        item->scrollZ = current->scrollZ;
    }
    return item;
}

int VwItemAddItemCharacter(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> item = putDownEquipped();
    pushNumber(L, item ? item->id : -1);
    return 1;
}

// Puts the item down like VwItemAddItemCharacter, but marks it with refuseVisible and answers 1
// instead of the character's id; -1 still means nothing was put down.
int VwItemUseGarbageBag(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> item = putDownEquipped();
    if (item) {
        item->refuseVisible = 1;
        // The offset is added only when the item took its place from a current object.
        if (lockCurrentObject())
            item->zOffset = kBagZOffset;
    }
    pushNumber(L, item ? 1 : -1);
    return 1;
}

int VwItemDeleteGarbageBag(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->deleteGarbageBags();
    return 0;
}

// Returns the item found in front of the current object, or -1. The shown icon is tested first,
// and if it does not let items be checked no search is made.
int VwItemCheck(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // An item an enemy is reacting to is not the player's to take.
    const i32 found = !checkicon::letsItemsBeChecked(shownIconKind()) ? -1
        : findInFront(VW_CHARACTER_TYPE_ITEM, lockCurrentObject(),
              [](const CCharacter& item) { return item.pickUp != 0 && !item.itemReacting; });
    pushNumber(L, found);
    return 1;
}

int VwItemSetPickUpFlag(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    const f32 value = argFloat(L, 2);
    lua_settop(L, 0);
    // Any value above 0 sets the flag, so 0.5 does too; 0 and negative values clear it.
    if (const std::shared_ptr<CCharacter> item = lockCharacterOrCurrent(VW_CHARACTER_TYPE_ITEM, id))
        item->pickUp = value > 0.0f ? 1 : 0;
    return 0;
}

int VwItemIsBoot(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> item = lockCharacterOrCurrent(VW_CHARACTER_TYPE_ITEM, id);
    const bool booted = item && item->booted;
    // Asking has a side effect: when the item is not booted, or not found, the current object's
    // booting mark is cleared as well.
    if (!booted)
        if (const std::shared_ptr<CCharacter> current = lockCurrentObject())
            current->booting = 0;
    pushFlag(L, booted);
    return 1;
}

// Ends a boot by clearing the item's flag. The next VwItemIsBoot for it then answers false and
// clears the asking object's booting mark.
int VwItemEnd(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> item = lockCharacterOrCurrent(VW_CHARACTER_TYPE_ITEM, id))
        item->booted = 0;
    return 0;
}

constexpr ScriptFunctionEntry kItemWheelFunctions[] = {
    {"VwItemSelectUiOpen", &VwItemSelectUiOpen},
    {"VwItemSelectUiIsOpen", &VwItemSelectUiIsOpen},
    {"VwItemSelectUiIsIdle", &VwItemSelectUiIsIdle},
    {"VwItemSelectUiIsFinished", &VwItemSelectUiIsFinished},
    {"VwItemSelectUiRightRoll", &VwItemSelectUiRightRoll},
    {"VwItemSelectUiLeftRoll", &VwItemSelectUiLeftRoll},
    {"VwItemSelectUiChoice", &VwItemSelectUiChoice},
    {"VwItemSelectUiClose", &VwItemSelectUiClose},
    {"VwItemSelectUiGetItemId", &VwItemSelectUiGetItemId},
    {"VwItemSelectUiGetItemIndex", &VwItemSelectUiGetItemIndex},
    {"VwItemSelectUiSetAttribute", &VwItemSelectUiSetAttribute},
    {"VwItemSelectUiGetAttribute", &VwItemSelectUiGetAttribute},
    {"VwItemAddItemCharacter", &VwItemAddItemCharacter},
    {"VwItemUseGarbageBag", &VwItemUseGarbageBag},
    {"VwItemDeleteGarbageBag", &VwItemDeleteGarbageBag},
    {"VwItemCheck", &VwItemCheck},
    {"VwItemSetPickUpFlag", &VwItemSetPickUpFlag},
    {"VwItemIsBoot", &VwItemIsBoot},
    {"VwItemEnd", &VwItemEnd},
};

} // namespace

ScriptFunctionTable itemWheelFunctions() { return kItemWheelFunctions; }
