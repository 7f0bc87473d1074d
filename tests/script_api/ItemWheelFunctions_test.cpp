/*
 * Drives the item wheel and the item-character functions from script text, then compares the
 * numbers the scripts report with the state left in the item manager, the character manager and
 * the wheel. The fixture fills a table of six rows with a known inventory; the tests then set the
 * equipped row and the wheel's attribute directly where they need a certain start. The wheel
 * belongs to the global script manager and moves only when its UI step runs, so a test opens it by
 * script, steps it with frames() and reads its state in between. Items on the ground are ordinary
 * characters of the item type, found through the character manager.
 */
#include "ScriptApiRows.h"
#include "ScriptItemWorld.h"

#include "world/support/ItemTables.h"

#include "framework/WorldInterface/CItemWheel.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/CharacterMgr/CInteractionIcon.h"
#include "world/Item/CItemMgr.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scriptapitest;

namespace {

// Rows, by number as tables keep them: 0 3001, 1 3002, 2 3003, 3 3008 (the
// garbage bag; consumables), 4 3100, 5 3101 (key items). The player owns
// one 3001, two 3003, 3101 and two bags.
class ItemWheelFunctions : public ::testing::Test, protected ScriptItemWorld {
protected:
    // The second argument of itemRow is the attribute the wheel filters by: 0 for the four
    // consumables, 1 for the two key items. The order of the list fixes the row index, which is
    // what equippedIndex and the wheel's selection hold, so inserting a row shifts the numbers the
    // tests expect.
    ItemWheelFunctions()
        : ScriptItemWorld({worldtest::itemRow(3001, 0), worldtest::itemRow(3002, 0), worldtest::itemRow(3003, 0),
                           worldtest::itemRow(3008, 0), worldtest::itemRow(3100, 1), worldtest::itemRow(3101, 1)})
    {
    }
    void SetUp() override
    {
        items->gain(3001, 1);
        items->gain(3003, 2);
        items->gain(3101, 1);
        items->gain(3008, 2);
        // A fatal failure here skips the test body. The tests name rows by index, so a wrong table
        // or a failed gain would otherwise show up as confusing mismatches much later.
        ASSERT_EQ(items->recordCount, 6);
        ASSERT_EQ(items->getNum(3001), 1);
        ASSERT_EQ(items->rowCount(2), 2);
    }
    // A test may end with the wheel still up, as the turning test does in the closing state. The
    // wheel hangs on a global, so it is dropped here.
    void TearDown() override { g_scriptMgr->closeItemWheel(); }

    // The script manager's own steps of the wheel, as each frame ends.
    void frames(int n)
    {
        // Only updateUi runs, so neither a script nor the map advances along with the wheel.
        for (int i = 0; i < n; ++i)
            g_scriptMgr->updateUi();
    }
    // Null while no wheel exists. The pointer is borrowed and updateUi frees the wheel once its
    // closing has run, so fetch it again after frames() instead of keeping it.
    CItemWheel* wheel() const { return g_scriptMgr->itemWheel.get(); }
};

} // namespace

TEST_F(ItemWheelFunctions, WithoutAWheelTheQueriesAnswerTheirDefaults)
{
    world->run("VwItemSelectUiChoice() VwItemSelectUiRightRoll() VwItemSelectUiLeftRoll() VwItemSelectUiClose()");
    // Finished is the one state query that answers 1 without a wheel, so a script waiting for the
    // end also gets past a wheel that never opened.
    expectReport(world->run("TestReport(VwItemSelectUiIsOpen(), VwItemSelectUiIsIdle(), VwItemSelectUiIsFinished(), "
                            "VwItemSelectUiGetItemId(), VwItemSelectUiGetItemIndex(), VwItemSelectUiGetAttribute())")
                     .front(),
                 {num(0), num(0), num(1), num(-1), num(-1), num(-1)});
    EXPECT_EQ(items->equippedIndex, -1);

    // The attribute still -1, and one nobody owns: nothing opens.
    EXPECT_EQ(number("VwItemSelectUiOpen()"), 0);
    // No row of the table has attribute 2, so there is nothing to choose from.
    world->run("VwItemSelectUiSetAttribute(2)");
    EXPECT_EQ(items->wheelAttribute, 2);
    EXPECT_EQ(number("VwItemSelectUiOpen()"), 0);
    // No main player to carry it.
    world->run("VwItemSelectUiSetAttribute(1)");
    // Attribute 1 does have an owned item, 3101, so the missing player is the only reason left for
    // the refusal.
    characters->mainPlayer.reset();
    EXPECT_EQ(number("VwItemSelectUiOpen()"), 0);
    EXPECT_EQ(wheel(), nullptr);
    EXPECT_EQ(items->equippedIndex, -1);
}

TEST_F(ItemWheelFunctions, OpeningChoosesTheFirstOwnedOrKeepsTheEquippedConsumable)
{
    struct Case {
        const char* name;
        i32 attribute;
        i32 equippedBefore;
        i32 equippedCount; // the equipped row's count set first (-1 leaves it)
        i32 selected;
    };
    // Row 2 is a consumable, so under attribute 1 it cannot stay equipped; row 4 is not owned,
    // which leaves row 5. Under attribute 0 it stays as long as some are left, else the first
    // owned row, 0, is taken.
    for (const Case c : {
             Case{"key items replace an equipped consumable", 1, 2, -1, 5},
             Case{"the equipped consumable stays", 0, 2, -1, 2},
             Case{"its last one used: the first owned", 0, 2, 0, 0},
             Case{"nothing equipped", 0, -1, -1, 0},
         }) {
        SCOPED_TRACE(c.name);
        g_scriptMgr->closeItemWheel();
        // Undoes the case that sets this count to 0, so the order of the cases does not matter.
        items->setNumByIndex(2, 2);
        // The case with nothing equipped also has a count of -1, which keeps the index -1 away
        // from setNumByIndex.
        if (c.equippedCount >= 0)
            items->setNumByIndex(c.equippedBefore, c.equippedCount);
        items->equippedIndex = c.equippedBefore;
        items->wheelAttribute = c.attribute;
        EXPECT_EQ(number("VwItemSelectUiOpen()"), 1);
        ASSERT_NE(wheel(), nullptr);
        EXPECT_EQ(wheel()->state, CItemWheel::kOpening);
        EXPECT_EQ(wheel()->selection, c.selected);
        // Opening alone already equips the selected row, before any choice is made.
        EXPECT_EQ(items->equippedIndex, c.selected);
        EXPECT_EQ(number("VwItemSelectUiGetItemIndex()"), c.selected);
    }
    EXPECT_EQ(number("VwItemSelectUiGetItemId()"), 3001);
}

TEST_F(ItemWheelFunctions, TurnsOnlyWhenIdleAndAChoiceEndsATurnAtOnce)
{
    items->wheelAttribute = 0;
    items->equippedIndex = 2;
    ASSERT_EQ(number("VwItemSelectUiOpen()"), 1);
    world->run("VwItemSelectUiRightRoll()"); // still opening: ignored
    EXPECT_EQ(wheel()->state, CItemWheel::kOpening);
    // Six steps are enough to bring the wheel from opening to idle, and later from closing to
    // gone.
    frames(6);
    EXPECT_EQ(number("VwItemSelectUiIsIdle()"), 1);

    // A right turn goes to the owned item before 3003 in the table: 3001.
    world->run("VwItemSelectUiRightRoll()");
    EXPECT_EQ(wheel()->state, CItemWheel::kRollingRight);
    // The turn has not run a single step yet. The choice still lands on its destination, row 0,
    // and not on row 2 where it began.
    world->run("VwItemSelectUiChoice()");
    EXPECT_EQ(wheel()->state, CItemWheel::kClosing);
    EXPECT_EQ(wheel()->selection, 0);
    EXPECT_EQ(items->equippedIndex, 0);
    // A closing wheel still counts as unfinished; the answer turns to 1 only when the wheel is
    // gone.
    EXPECT_EQ(number("VwItemSelectUiIsFinished()"), 0);
    frames(6);
    EXPECT_EQ(wheel(), nullptr);
    EXPECT_EQ(number("VwItemSelectUiIsFinished()"), 1);

    // A left turn from 3001 goes on to 3003 (3002 is not owned); a close
    // keeps the equipped item.
    ASSERT_EQ(number("VwItemSelectUiOpen()"), 1);
    frames(6);
    world->run("VwItemSelectUiLeftRoll()");
    frames(6);
    EXPECT_EQ(wheel()->state, CItemWheel::kIdle);
    EXPECT_EQ(number("VwItemSelectUiGetItemIndex()"), 2);
    // The selection stands on row 2 by now, but closing does not equip it, so row 0 from the
    // earlier choice remains.
    world->run("VwItemSelectUiClose()");
    EXPECT_EQ(wheel()->state, CItemWheel::kClosing);
    EXPECT_EQ(items->equippedIndex, 0);
}

TEST_F(ItemWheelFunctions, ThrowsAndBagsTakeOneOfTheEquippedItem)
{
    // Position and scroll all differ from one another, so a mixed-up field in the bag's copy
    // further down would show.
    auto thrower = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 1);
    thrower->setPosition(300, 200, 10);
    thrower->scrollX = 7;
    thrower->scrollY = 8;
    thrower->scrollZ = 9;

    items->equippedIndex = 0; // one 3001
    const double id = number("VwItemAddItemCharacter()");
    ASSERT_GE(id, 0);
    EXPECT_EQ(items->rowCount(0), 0);
    std::shared_ptr<CCharacter> item = characters->get(VW_CHARACTER_TYPE_ITEM, i32(id));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->resourceId, 3001);
    EXPECT_EQ(item->x, 480.0f);
    EXPECT_EQ(item->y, 272.0f);
    EXPECT_EQ(item->autoDirection, 0);
    EXPECT_EQ(item->refuseVisible, 0);
    // None left: nothing thrown.
    EXPECT_EQ(number("VwItemAddItemCharacter()"), -1);
    // The refused throw must not leave a character behind either.
    EXPECT_EQ(characters->characters[VW_CHARACTER_TYPE_ITEM].size(), 1u);
    items->equippedIndex = -1;
    EXPECT_EQ(number("VwItemAddItemCharacter()"), -1);

    // A bag put down at the current object, drawn over the dark.
    g_scriptMgr->pushCurrentObject(thrower);
    items->equippedIndex = 3;
    EXPECT_EQ(number("VwItemUseGarbageBag()"), 1);
    EXPECT_EQ(items->rowCount(3), 1);
    ASSERT_EQ(characters->characters[VW_CHARACTER_TYPE_ITEM].size(), 2u);
    // Takes the entry with the highest id as the newest, which holds only while new item
    // characters get rising ids.
    std::shared_ptr<CCharacter> bag = characters->characters[VW_CHARACTER_TYPE_ITEM].rbegin()->second;
    EXPECT_EQ(bag->resourceId, 3008);
    EXPECT_EQ(bag->x, 300.0f);
    EXPECT_EQ(bag->y, 200.0f);
    EXPECT_EQ(bag->z, 10.0f);
    EXPECT_EQ(bag->scrollX, 7.0f);
    EXPECT_EQ(bag->scrollY, 8.0f);
    EXPECT_EQ(bag->scrollZ, 9.0f);
    EXPECT_EQ(bag->zOffset, 100.0f);
    EXPECT_EQ(bag->refuseVisible, 1);

    // Only the bags are marked for removal.
    world->run("VwItemDeleteGarbageBag()");
    // A countdown of -1 means no removal is due. The thrown 3001 has the same character type as
    // the bag, so the type alone cannot decide what gets marked.
    EXPECT_EQ(bag->deleteCountdown, 1);
    EXPECT_EQ(item->deleteCountdown, -1);
}

TEST_F(ItemWheelFunctions, PickUpAndBootFlagsOfItemCharacters)
{
    auto item = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_ITEM, 6);
    characters->characters[VW_CHARACTER_TYPE_ITEM][6] = item;
    // Makes the player the current object, which is what an id of -1 stands for below.
    g_scriptMgr->pushCurrentObject(player);

    world->run("VwItemSetPickUpFlag(6, 0.25)");
    EXPECT_EQ(item->pickUp, 1);
    world->run("VwItemSetPickUpFlag(6, 1e-50)"); // no longer above 0 in single precision
    EXPECT_EQ(item->pickUp, 0);
    // The unknown id 99 is passed over without effect, while -1 sets the flag on the player.
    world->run("VwItemSetPickUpFlag(-1, 1) VwItemSetPickUpFlag(99, 1)");
    EXPECT_EQ(player->pickUp, 1);

    item->booted = 1;
    player->booting = 1;
    // Asking about a booted item leaves the player's booting as it was; asking about one that is
    // not booted, or not there, clears it.
    EXPECT_EQ(number("VwItemIsBoot(6)"), 1);
    EXPECT_EQ(player->booting, 1);
    world->run("VwItemEnd(6)");
    EXPECT_EQ(item->booted, 0);
    EXPECT_EQ(number("VwItemIsBoot(6)"), 0);
    EXPECT_EQ(player->booting, 0);
    // Set again so that the clearing below can come only from the query with an unknown id.
    player->booting = 1;
    EXPECT_EQ(number("VwItemIsBoot(99)"), 0);
    EXPECT_EQ(player->booting, 0);
    // -1 answers for the current object.
    player->booted = 1;
    EXPECT_EQ(number("VwItemIsBoot(-1)"), 1);
}

TEST_F(ItemWheelFunctions, TheCheckFindsTheFirstItemInFrontThatMayBePickedUp)
{
    // The player at (0, 0) facing down; items 2 and 5 ahead, 1 behind.
    g_scriptMgr->pushCurrentObject(player);
    std::shared_ptr<CCharacter> found[3];
    // Item 2 is farther away (40) than item 5 (20), yet is the expected answer: the lowest id that
    // qualifies wins, not the nearest.
    const i32 ids[] = {1, 2, 5};
    const f32 ys[] = {-30.0f, 40.0f, 20.0f};
    for (int i = 0; i < 3; ++i) {
        found[i] = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_ITEM, ids[i]);
        found[i]->y = ys[i];
        found[i]->pickUp = 1;
        characters->characters[VW_CHARACTER_TYPE_ITEM][ids[i]] = found[i];
    }
    // A negative kind leaves no icon at all, which also makes the check answer -1.
    const auto iconOf = [&](i32 kind) {
        characters->interactionIcon.reset();
        if (kind >= 0)
            characters->interactionIcon = std::make_unique<CInteractionIcon>(2, kind, false);
    };
    // Only the item kinds of icon let items be checked; an item needs no
    // active state.
    struct Case {
        i32 kind;
        double id;
    };
    for (const Case c : {Case{-1, -1}, Case{0, -1}, Case{1, -1}, Case{3, -1}, Case{2, 2}, Case{4, 2}}) {
        SCOPED_TRACE(c.kind);
        iconOf(c.kind);
        EXPECT_EQ(number("VwItemCheck()"), c.id);
    }
    iconOf(2);
    world->run("VwItemSetPickUpFlag(2, 0)");
    EXPECT_EQ(number("VwItemCheck()"), 5);
    found[2]->itemReacting = 1; // an enemy is after it
    EXPECT_EQ(number("VwItemCheck()"), -1);
    found[2]->itemReacting = 0;
    // Item 5 is 20 away, so a radius of 10 puts it out of reach, and item 2 still has its flag
    // off.
    found[2]->checkRadius = 10.0f;
    EXPECT_EQ(number("VwItemCheck()"), -1);
    // Direction 8 faces up, towards negative y, which brings item 1 at -30 in front.
    player->direction = 8;
    EXPECT_EQ(number("VwItemCheck()"), 1);
    g_scriptMgr->resetCurrentObject({});
    EXPECT_EQ(number("VwItemCheck()"), -1);
    characters->interactionIcon.reset();
}
