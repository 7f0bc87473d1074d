// Item reactions: which enemies notice an attractive item, how long they
// react by their record's budgets, and how a reaction ends.
#include "../support/WorldTest.h"

#include "framework/Data/CCharacterDataBase.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

class ItemReactions : public WorldTest {
protected:
    // Enemy 100 reacts 90 frames to first-group items and 30 to others;
    // enemy 200 has no record.
    void writeTable()
    {
        tools::CharacterRow row;
        row.number = 100;
        row.reactionFrames = 90;
        row.otherFrames = 30;
        writeData("CharacterDataBase.dat", tools::writeTable(212, {row.record()}));
        g_charMgr->loadCharacterDB();
        ASSERT_TRUE(stepUntil([] { return g_charMgr->characterDB->loaded != 0; }));
    }
    std::shared_ptr<CCharacter> enemy(std::vector<i32> items, i32 firstGroup = 1, i32 number = 100)
    {
        auto e = put(VW_CHARACTER_TYPE_ENEMY, number);
        e->reactionItems = std::move(items);
        e->reactionItemCount = firstGroup;
        e->reactionNearRange = 50.0f;
        return e;
    }
    std::shared_ptr<CCharacter> item(i32 number, f32 x, f32 y, i32 itemNo = 0, u8 attractive = 1)
    {
        auto i = put(VW_CHARACTER_TYPE_ITEM, number);
        i->x = x;
        i->y = y;
        i->itemNo = itemNo;
        i->reactionItemFlag = attractive;
        return i;
    }
};

TEST_F(ItemReactions, ListedEnemiesTakeAnAttractiveItemTogetherForOneFrameSignal)
{
    auto any = enemy({-1});
    auto listed = enemy({7, 3005});
    auto other = enemy({3006});
    auto taken = item(3005, 10, 0);
    auto dull = item(3005, 0, 10, 0, 0);
    g_charMgr->updateItemReactions();
    EXPECT_EQ(any->getReactionTarget(), taken);
    EXPECT_EQ(listed->getReactionTarget(), taken);
    EXPECT_EQ(other->getReactionTarget(), nullptr);
    EXPECT_EQ(any->reactionFrameCount, 1);
    EXPECT_EQ(taken->itemReacting, 1);
    EXPECT_EQ(dull->itemReacting, 0);
    g_charMgr->updateItemReactions();
    EXPECT_EQ(taken->itemReacting, 0);
    EXPECT_EQ(any->getReactionTarget(), taken);
}

TEST_F(ItemReactions, TheRecordsBudgetsDecideHowLongAReactionLasts)
{
    writeTable();
    struct Row {
        i32 number, itemNo, limit; // 0: until the item is gone
    };
    // The first group holds item number 7, the second 8; both match by the character number 3005.
    const Row rows[] = {{100, 7, 180}, {100, 8, 60}, {200, 7, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.itemNo);
        g_charMgr->removeAll();
        auto e = enemy({7, 3005, 8}, 1, row.number);
        e->discoveryState = kDiscoveryFound;
        e->lostFrameCount = 5;
        auto i = item(3005, 0, 0, row.itemNo);
        for (i32 n = 1; n <= (row.limit ? row.limit : 500); ++n) {
            g_charMgr->updateItemReactions();
            ASSERT_EQ(e->reactionFrameCount, row.limit ? n : 1) << n;
            ASSERT_EQ(e->getReactionTarget(), i) << n;
        }
        g_charMgr->updateItemReactions();
        if (row.limit) {
            // It ends and, the item still there, takes it up again at once.
            EXPECT_EQ(e->discoveryState, kDiscoveryLost);
            EXPECT_EQ(e->lostFrameCount, 5);
            EXPECT_EQ(e->getReactionTarget(), i);
            EXPECT_EQ(e->reactionFrameCount, 1);
        } else {
            EXPECT_EQ(e->discoveryState, kDiscoveryFound);
        }
    }
}

TEST_F(ItemReactions, AnItemTakenAwayFreesTheEnemyAsItWas)
{
    writeTable();
    auto e = enemy({-1});
    e->discoveryState = kDiscoveryFound;
    auto i = item(3005, 0, 0);
    g_charMgr->updateItemReactions();
    ASSERT_EQ(e->getReactionTarget(), i);
    g_charMgr->remove(VW_CHARACTER_TYPE_ITEM, i->id);
    g_charMgr->updateItemReactions();
    EXPECT_EQ(e->getReactionTarget(), nullptr);
    EXPECT_EQ(e->discoveryState, kDiscoveryFound);
    EXPECT_EQ(e->reactionFrameCount, 1);
}

TEST_F(ItemReactions, ViewNeedsTheConeTheRangeAndAClearLine)
{
    struct Row {
        f32 ix, iy;
        i32 direction;
        f32 scaleX;
        f32 gx, gy; // a gimmick of radius 10; far away when gx is -1
        bool reacts;
    };
    const Row rows[] = {
        {0, 0, 8, 1, -1, 0, true},          // on the enemy: any facing
        {100, 0, 6, 1, -1, 0, true},
        {100, 0, 4, 1, -1, 0, false},       // behind
        {100, 0, 4, -1, -1, 0, true},       // mirrored, it faces the other way
        {100, 0, 5, 1, -1, 0, false},       // no facing: products are 0, not above 0
        {0, 100, 3, 1, -1, 0, true},        // 0.7071 above 0.5
        {0, 100, 6, 1, -1, 0, false},       // 0 not above 0.5
        {300, 0, 6, 1, -1, 0, false},       // out of range
        {100, 0, 6, 1, 50, 5, false},      // a nearer gimmick covers the line
        {100, 0, 6, 1, 150, 0, true},      // a farther one never does
        {100, 0, 6, 1, 50, 15, true},      // beside the line
        {100, 0, 6, 1, 0, 0, true},        // exactly on the enemy: no bearing, no block
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.ix << "," << row.iy << " dir " << row.direction << " g " << row.gx);
        g_charMgr->removeAll();
        auto e = enemy({-1});
        e->reactionNearRange = 0.0f;
        e->reactionViewRange = 200.0f;
        e->reactionViewCone = 0.5f;
        e->direction = row.direction;
        e->scaleX = row.scaleX;
        auto g = put(VW_CHARACTER_TYPE_GIMMICK, 1);
        g->hitRadius = 10.0f;
        g->x = row.gx == -1.0f ? 5000.0f : row.gx;
        g->y = row.gy;
        auto i = item(3005, row.ix, row.iy);
        if (row.direction == 5)
            e->reactionViewCone = 0.0f;
        g_charMgr->updateItemReactions();
        EXPECT_EQ(e->getReactionTarget() == i, row.reacts);
    }
    // An enemy without a view range sees nothing beyond its near range.
    g_charMgr->removeAll();
    auto e = enemy({-1});
    e->direction = 6;
    item(3005, 60, 0);
    g_charMgr->updateItemReactions();
    EXPECT_EQ(e->getReactionTarget(), nullptr);
}

} // namespace
