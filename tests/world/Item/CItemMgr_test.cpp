// The item manager: counts per protagonist in the item block, maxima with the
// talismans, got flags, the collection checks and their achievements, the
// merge of possessions, names, icons and the bounds of the item block.
#include "../support/ItemTables.h"
#include "../support/WorldTest.h"

#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/StringLists.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Data/Language.h"
#include "framework/GameData/SaveBlocks.h"
#include "writers/StringListWriter.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Runs the item manager on small tables that each test writes and loads through the real file
// path. Effects are read back both through the manager and straight from the flag, item and
// achievement blocks, which shows where a value is stored and not only that it comes back. The
// current protagonist, chosen by playerGroup, decides which counts and got flags a call touches.
class ItemMgr : public WorldTest {
protected:
    // The records are set up only after the table has arrived, since initItems works from its
    // rows. Waiting also ends on a failure, so a bad table shows in the assertion. A test may call
    // this again to replace the rows.
    void load(const std::vector<tools::ItemRow>& rows)
    {
        writeData("ItemDataBase.dat", itemTable(rows));
        g_itemMgr->loadItemDataBase();
        ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
        ASSERT_TRUE(g_itemMgr->itemTable->loaded);
        g_itemMgr->initItems();
    }
    // Takes the flag's number in the whole block, with the protagonist's offset already added,
    // unlike isGot, which takes an item number.
    static bool flag(i32 n) { return g_gameData->flags->get(n) != 0; }
    static bool unlocked(i32 achievement) { return g_gameData->achievements->mark(achievement) != 0; }
};

TEST_F(ItemMgr, GainIsBoundedByTheMaximumThatTalismansRaise)
{
    load({itemRow(3001, 0, 5), itemRow(3003, 0, 5), itemRow(3100, 1, 1, true)});
    EXPECT_EQ(g_itemMgr->recordCount, 3);
    // The rows allow 5. Talisman 1 lets 3001 reach 10, and talisman 8 does the same for 3003
    // below.
    g_charMgr->equipTalisman = 1;
    EXPECT_EQ(g_itemMgr->gain(3001, 10), 10);
    EXPECT_EQ(g_itemMgr->getNum(3001), 10);
    g_charMgr->equipTalisman = 0;
    g_itemMgr->setNum(3001, 0, false);
    // The return value is what was really added: 10 asked for, 5 taken.
    EXPECT_EQ(g_itemMgr->gain(3001, 10), 5);
    EXPECT_EQ(g_itemMgr->getNum(3001), 5);
    g_charMgr->equipTalisman = 8;
    // setNum returns the bounded count, where gain returns the change.
    EXPECT_EQ(g_itemMgr->setNum(3003, 100, true), 10);
    // Not counted: only the got flag.
    EXPECT_EQ(g_itemMgr->gain(3100, 1), 1);
    EXPECT_EQ(g_itemMgr->getNum(3100), 0);
    EXPECT_TRUE(g_itemMgr->isGot(3100));
    // No record: nothing.
    EXPECT_EQ(g_itemMgr->gain(4000, 1), 0);
    EXPECT_EQ(g_itemMgr->getNum(4000), 0);
    // Counts have no lower bound; a gain of int's extremes saturates.
    EXPECT_EQ(g_itemMgr->gain(3001, -20), -20);
    EXPECT_EQ(g_itemMgr->getNum(3001), -15);
    // From -15 up to the maximum of 5 makes 20. Talisman 8 is still worn but does not raise 3001.
    EXPECT_EQ(g_itemMgr->gain(3001, std::numeric_limits<i32>::max()), 20);
}

TEST_F(ItemMgr, ConsumeStopsAtZeroAndDecrementByIndexNeedsARow)
{
    load({itemRow(3001, 0)});
    g_itemMgr->setNum(3001, 2, false);
    // The return value is the change in the count: -1 as long as there is one to take, 0 when
    // nothing is left.
    EXPECT_EQ(g_itemMgr->consume(3001), -1);
    EXPECT_EQ(g_itemMgr->consume(3001), -1);
    EXPECT_EQ(g_itemMgr->consume(3001), 0);
    EXPECT_EQ(g_itemMgr->getNum(3001), 0);
    // The table has one row, index 0, so index 5 has nothing to count down.
    EXPECT_EQ(g_itemMgr->decrementByIndex(5), 0);
    EXPECT_EQ(g_itemMgr->consume(4000), 0);
}

TEST_F(ItemMgr, CountsLiveAtTheProtagonistsWordsOfTheItemBlock)
{
    load({itemRow(3001, 0), itemRow(3002, 0), itemRow(3003, 0)});
    g_charMgr->playerGroup = 1;
    g_itemMgr->setNum(3002, 7, false);
    g_charMgr->playerGroup = 2;
    g_itemMgr->setNum(3002, 9, false);
    // Data words 2i + 1 and 2i + 2 are counts 2i + group of the block.
    EXPECT_EQ(g_gameData->items->count(2 * 1 + 1), 7);
    EXPECT_EQ(g_gameData->items->count(2 * 1 + 2), 9);
    EXPECT_EQ(g_itemMgr->getNum(3002), 9);
    // With -1 items of all kinds are summed, but only for the current protagonist: the 7 held by
    // group 1 are not in the 9.
    EXPECT_EQ(g_itemMgr->getTotalNum(-1), 9);
    g_itemMgr->setNum(3001, 1, false);
    // Kind 0 now has 9 + 1. No row is of kind 1, so that sum is 0.
    EXPECT_EQ(g_itemMgr->getTotalNum(0), 10);
    EXPECT_EQ(g_itemMgr->getTotalNum(1), 0);
}

// The item block has room for the rows with index 0 to 245. Later rows still work as items, but
// their counts have no place to go.
TEST_F(ItemMgr, RowsPastTheItemBlockCountZeroAndWriteNothing)
{
    std::vector<tools::ItemRow> rows;
    for (u32 i = 0; i < 250; ++i)
        rows.push_back(itemRow(3000 + i, 0));
    load(rows);
    g_charMgr->playerGroup = 1;
    // A copy of the whole block, so that a stray write anywhere in it is noticed and not only one
    // at the expected word.
    const std::vector<u8> before(g_gameData->items->bytes(), g_gameData->items->bytes() + g_gameData->items->size());
    // The bounded count is returned even though it cannot be stored; the read that follows gives
    // 0.
    EXPECT_EQ(g_itemMgr->setNum(3000 + 246, 5, false), 5);
    EXPECT_EQ(g_itemMgr->getNum(3000 + 246), 0);
    EXPECT_EQ(g_itemMgr->gain(3000 + 249, 1), 1);
    // Got flags live in the flag block, so they work for rows whose count does not fit.
    EXPECT_TRUE(g_itemMgr->isGot(3000 + 249));
    const std::vector<u8> after(g_gameData->items->bytes(), g_gameData->items->bytes() + g_gameData->items->size());
    EXPECT_EQ(before, after);
    // The last row that fits: for group 1 its count is number 2 * 245 + 1 = 491.
    g_itemMgr->setNum(3000 + 245, 3, false);
    EXPECT_EQ(g_itemMgr->getNum(3000 + 245), 3);
}

TEST_F(ItemMgr, GotFlagsPerProtagonistStayBelowTheFlagRange)
{
    load({itemRow(3001, 0), itemRow(24499, 1), itemRow(24500, 1)});
    g_charMgr->playerGroup = 1;
    g_itemMgr->gain(3001, 1);
    // Protagonist 1's flags start at 20500 and protagonist 2's at 20000, and a gain marks only the
    // current one's.
    EXPECT_TRUE(flag(3001 + 20500));
    EXPECT_FALSE(flag(3001 + 20000));
    g_itemMgr->gain(24499, 1);
    EXPECT_TRUE(g_itemMgr->isGot(24499));
    // For protagonist 1 this would be flag 24500 + 20500 = 45000, the first beyond the range;
    // 24499 gives 44999 and still fits. For protagonist 2 the same item is flag 44500.
    g_itemMgr->gain(24500, 1);
    EXPECT_FALSE(g_itemMgr->isGot(24500));
    g_charMgr->playerGroup = 2;
    g_itemMgr->gain(24500, 1);
    EXPECT_TRUE(flag(24500 + 20000));
    // Neither a gain of 0 or less nor setting 0 is a got.
    g_itemMgr->gain(3001, 0);
    g_itemMgr->gain(3001, -1);
    g_itemMgr->setNum(3001, 0, true);
    EXPECT_FALSE(flag(3001 + 20000));
}

TEST_F(ItemMgr, CollectionsUnlockTheirAchievementsForTheKindOfTheGainedItem)
{
    load({itemRow(3001, 0), itemRow(3002, 0), itemRow(3212, 1), itemRow(3311, 1), itemRow(3500, 2),
        itemRow(3600, 0, 99, true)});
    // One of the two counted consumables; 3002 is held back so that their set stays open.
    g_itemMgr->gain(3001, 1);
    g_itemMgr->gain(3500, 1); // the collection is complete, the consumables not yet
    EXPECT_TRUE(unlocked(30));
    EXPECT_FALSE(unlocked(29));
    g_itemMgr->gain(3311, 1); // the only house item
    EXPECT_TRUE(unlocked(27));
    EXPECT_FALSE(unlocked(29)); // the consumables are complete only with 3002
    g_itemMgr->gain(3212, 1);
    EXPECT_TRUE(unlocked(26));
    // Setting a count does not look at the collections, so the achievement has to wait for a gain.
    g_itemMgr->setNum(3002, 1, false); // no check
    EXPECT_FALSE(unlocked(29));
    // A gain checks only the set of the gained item's kind, so this one leaves the consumables
    // unexamined.
    g_itemMgr->gain(3500, 1); // complete, but not a consumable
    EXPECT_FALSE(unlocked(29));
    g_itemMgr->gain(3002, 1);
    EXPECT_TRUE(unlocked(29)); // the not-counted 3600 does not hold it back
}

TEST_F(ItemMgr, TheTwoStoryAchievementsAreAskedForOnce)
{
    load({itemRow(3261, 1), itemRow(3274, 1)});
    // Loading the rows alone unlocks nothing; the items must be gained.
    EXPECT_FALSE(unlocked(21));
    g_itemMgr->gain(3261, 1);
    g_itemMgr->gain(3274, 1);
    EXPECT_TRUE(unlocked(21));
    EXPECT_TRUE(unlocked(14));
}

TEST_F(ItemMgr, SetsAreJudgedByTheRowsPresent)
{
    load({itemRow(3001, 0)});
    // With no row of a set in the table there is nothing left to find, so the set counts as
    // complete.
    EXPECT_TRUE(g_itemMgr->isPuzzleComplete());
    EXPECT_TRUE(g_itemMgr->isRadioComplete());
    EXPECT_TRUE(g_itemMgr->isRobotComplete());

    // 3110 and 3114 belong to the robot, 3350 to the puzzle and 3917 to the radio. Each set needs
    // just those of its numbers that have a row, and 3350 is never gained, so the puzzle stays
    // open.
    load({itemRow(3110, 2), itemRow(3114, 2), itemRow(3350, 2), itemRow(3917, 2)});
    g_itemMgr->gain(3110, 1);
    EXPECT_FALSE(g_itemMgr->isRobotComplete());
    g_itemMgr->gain(3114, 1);
    EXPECT_TRUE(g_itemMgr->isRobotComplete());
    EXPECT_FALSE(g_itemMgr->isPuzzleComplete());
    EXPECT_FALSE(g_itemMgr->isRadioComplete());
    g_itemMgr->gain(3917, 1);
    EXPECT_TRUE(g_itemMgr->isRadioComplete());
}

// The two flag ranges lie 500 apart: 3001 got by protagonist 1 is flag 23501, which is also the
// flag of 3501 for protagonist 2.
TEST_F(ItemMgr, IntegrationGivesTheCurrentProtagonistWhatEitherGot)
{
    // Numbers chosen so that no protagonist-2 flag of one is the protagonist-1 flag of another.
    load({itemRow(3001, 0), itemRow(3500, 2), itemRow(3601, 2), itemRow(3602, 1, 1, true)});
    g_charMgr->playerGroup = 1;
    g_itemMgr->gain(3001, 3);
    g_itemMgr->gain(3500, 1);
    g_itemMgr->gain(3602, 1);
    g_charMgr->playerGroup = 2;
    // Called as protagonist 2, who has gained nothing, so whatever turns up below was carried over
    // from protagonist 1.
    g_itemMgr->integratePlayerItems();
    EXPECT_TRUE(flag(3001 + 20000)); // a consumable: only the flag
    // The 3 stones of protagonist 1 are not handed over.
    EXPECT_EQ(g_itemMgr->getNum(3001), 0);
    EXPECT_EQ(g_itemMgr->getNum(3500), 1);
    EXPECT_TRUE(g_itemMgr->isGot(3500));
    EXPECT_FALSE(g_itemMgr->isGot(3601));
    EXPECT_FALSE(g_itemMgr->isGot(3602)); // not counted: left as it is
}

TEST_F(ItemMgr, NamesComeFromTheCurrentLanguage)
{
    load({itemRow(3001, 0)});
    // Without loaded lists there is no name, and the caller gets null.
    EXPECT_EQ(g_itemMgr->getItemName(3001), nullptr);
    writeData(kStringListFileNames[0], tools::writeStringList({{3001, "stone"}}));
    writeData(kStringListFileNames[1], tools::writeStringList({{3001, "ishi"}}));
    loadStringLists();
    ASSERT_TRUE(stepUntil([] { return stringListsLoaded() || stringListsFailed(); }));
    // Both lists are in memory, and the language is looked at in each call, so a switch takes
    // effect without loading again.
    g_language = 0;
    EXPECT_STREQ(g_itemMgr->getItemName(3001), "stone");
    g_language = 1;
    EXPECT_STREQ(g_itemMgr->getItemName(3001), "ishi");
    EXPECT_EQ(g_itemMgr->getItemName(3002), nullptr);
}

TEST_F(ItemMgr, ConsumableRecordsAreFoundByNumberInWholeRecordsOnly)
{
    EXPECT_EQ(g_itemMgr->findConsumeRecord(3001), nullptr); // no table yet
    std::vector<u8> bytes = tools::writeTable(
        16, {tools::ItemConsumeRow{3001, 400, 1, 90}.record(), tools::ItemConsumeRow{3007, -5, -2, 0}.record()});
    writeData("ItemConsumeDataBase.dat", bytes);
    g_itemMgr->loadItemConsumeDataBase();
    ASSERT_TRUE(stepUntil([] { return g_itemMgr->consumeTable->loaded || g_itemMgr->consumeTable->failed(); }));
    const ItemConsumeRecord* stone = g_itemMgr->findConsumeRecord(3001);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->number(), 3001);
    EXPECT_EQ(stone->throwDistance(), 400);
    EXPECT_EQ(stone->gather(), 1);
    EXPECT_EQ(stone->deleteFrames(), 90);
    ASSERT_NE(g_itemMgr->findConsumeRecord(3007), nullptr);
    // The fields are signed: a negative distance comes back as written.
    EXPECT_EQ(g_itemMgr->findConsumeRecord(3007)->throwDistance(), -5);
    EXPECT_EQ(g_itemMgr->findConsumeRecord(3002), nullptr);
    EXPECT_EQ(g_itemMgr->findConsumeRecord(-1), nullptr);

    // A file one byte short of the records its count promises is refused:
    // no record of it is ever read.
    bytes.pop_back();
    CItemConsumeDataBase cut;
    cut.onLoaded(bytes.data(), u32(bytes.size()), "ItemConsumeDataBase.dat", nullptr);
    cut.loaded = 1; // even taken as loaded, its index answers nothing
    CItemConsumeDataBase* loaded = g_itemMgr->consumeTable;
    // The cut table stands in for the manager's own only during the two lookups. It is a local
    // object, so the pointer must be put back before it goes out of scope. EXPECT does not leave
    // the test early, so the restoring line is reached even when a lookup fails.
    g_itemMgr->consumeTable = &cut;
    EXPECT_EQ(g_itemMgr->findConsumeRecord(3001), nullptr);
    EXPECT_EQ(g_itemMgr->findConsumeRecord(3007), nullptr);
    g_itemMgr->consumeTable = loaded;
}

TEST_F(ItemMgr, AFailedIconCountsAsLoaded)
{
    // With no icon registered there is nothing to wait for.
    EXPECT_TRUE(g_itemMgr->areIconsLoaded());
    g_itemMgr->registerItemIcon(10, 3001, "ui_item3001.tga"); // no such file
    EXPECT_FALSE(g_itemMgr->areIconsLoaded());
    // The textures are kept under the item's number, not under the first argument of the
    // registration.
    ASSERT_TRUE(stepUntil([] { return g_itemMgr->iconTextures[3001]->failed(); }));
    // A missing picture ends the wait like a loaded one, so code that polls this is not held up
    // for ever.
    EXPECT_TRUE(g_itemMgr->areIconsLoaded());
}

} // namespace
