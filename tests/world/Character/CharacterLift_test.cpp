// Carrying, the check range, the reaction pattern, wander points and the
// route along the main player's trail on a real area map.
#include "../support/ResidentArea.h"
#include "../support/WorldTest.h"

#include "framework/Data/CCharacterDataBase.h"
#include "framework/Data/TableStrides.h"
#include "writers/CharacterTableRows.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

// Checks single rules of a character: whom it can lift, when it can be examined, which reaction
// pattern it returns, and how it plans a route after the main player. Most tests set fields
// directly and call one method. The reaction test first needs a character table loaded, and the
// route test needs a current map with a wall, since planRoute yields nothing without one.
class CharacterLift : public WorldTest {};

TEST_F(CharacterLift, CarryingTakesTheManagersCharacterOrNothing)
{
    auto player = putMainPlayer();
    auto partner = put(VW_CHARACTER_TYPE_GIMMICK, 100);
    player->setLifted(VW_CHARACTER_TYPE_GIMMICK, partner->id);
    EXPECT_EQ(player->getLifted(), partner);
    EXPECT_EQ(partner->isLifted, 1);
    // A failed lookup clears the earlier partner instead of keeping it. The kind 99 below takes
    // the same path.
    player->setLifted(VW_CHARACTER_TYPE_GIMMICK, partner->id + 1);
    EXPECT_EQ(player->getLifted(), nullptr);
    player->setLifted(CharacterType(99), 0);
    EXPECT_EQ(player->getLifted(), nullptr);
}

TEST_F(CharacterLift, TheCheckRangeNeedsAnActiveObjectOrAnItem)
{
    auto player = putMainPlayer();
    player->x = 30;
    struct Case {
        CharacterType type;
        i32 state;
        i32 direction;
        bool inRange;
    };
    // A gimmick counts in state 2 but not in state 1, while an item counts in states 0 and 1
    // alike.
    const Case cases[] = {{VW_CHARACTER_TYPE_GIMMICK, 1, 2, false}, {VW_CHARACTER_TYPE_GIMMICK, 2, 2, true},
        {VW_CHARACTER_TYPE_ITEM, 0, 2, true}, {VW_CHARACTER_TYPE_ITEM, 1, 8, true}};
    for (const Case& c : cases) {
        auto o = put(c.type, 100);
        o->state = c.state;
        player->direction = c.direction;
        EXPECT_EQ(o->isInCheckRange(player), c.inRange) << c.type << " " << c.state;
        // The player still stands at x 30, so only the radius has changed, and a radius of 30 does
        // not reach it.
        o->checkRadius = 30;
        EXPECT_FALSE(o->isInCheckRange(player));
        EXPECT_FALSE(o->isInCheckRange(nullptr));
    }
}

TEST_F(CharacterLift, TheReactionPatternDependsOnTheListTheTargetIsIn)
{
    tools::CharacterRow row;
    row.number = 700;
    row.reactionPattern = 11;
    row.otherPattern = 22;
    writeData("CharacterDataBase.dat", tools::writeTable(kCharacterTableStride, {row.record()}));
    g_charMgr->loadCharacterDB();
    // The table loads over several frames. Waiting for failure as well ends the wait when the file
    // cannot be read.
    ASSERT_TRUE(stepUntil([] { return g_charMgr->characterDB->loaded || g_charMgr->characterDB->failed(); }));
    auto enemy = put(VW_CHARACTER_TYPE_ENEMY, 700);
    auto item = put(VW_CHARACTER_TYPE_ITEM, 100);
    // Without a reaction target the pattern is 0, even though row 700 exists.
    EXPECT_EQ(enemy->getReactionItemPattern(), 0);
    enemy->reactionItems = {3003, 3004, 3008};
    // Only the first two entries count. 3004 at index 1 gives reactionPattern 11, while 3008 at
    // index 2 is treated like the unlisted 3100 and gives otherPattern 22.
    enemy->reactionItemCount = 2;
    enemy->setReactionTarget(item);
    struct Case {
        i32 itemNo;
        i32 pattern;
    };
    for (const Case c : {Case{3004, 11}, Case{3008, 22}, Case{3100, 22}}) {
        item->itemNo = c.itemNo;
        EXPECT_EQ(enemy->getReactionItemPattern(), c.pattern) << c.itemNo;
    }
    enemy->reactionItemCount = 99; // past the list: the whole list reacts
    item->itemNo = 3008;
    EXPECT_EQ(enemy->getReactionItemPattern(), 11);
    // The patterns come from the row matching resourceId. The table has no row 701, so the result
    // is 0.
    enemy->resourceId = 701;
    EXPECT_EQ(enemy->getReactionItemPattern(), 0);
}

TEST_F(CharacterLift, WanderPointsAreOverwrittenOnlyInsideTheList)
{
    auto c = put(VW_CHARACTER_TYPE_ENEMY, 100);
    c->moveAboutPoints = {{1, 2, 3}, {4, 5, 6}};
    c->overwriteMoveAboutPoint(1, 7, 8, 9);
    // Index 2 equals the size and must not append, and -1 must not write before the list.
    c->overwriteMoveAboutPoint(2, 0, 0, 0);
    c->overwriteMoveAboutPoint(-1, 0, 0, 0);
    ASSERT_EQ(c->moveAboutPoints.size(), 2u);
    EXPECT_EQ(c->moveAboutPoints[0].x, 1);
    EXPECT_EQ(c->moveAboutPoints[1].x, 7);
    EXPECT_EQ(c->moveAboutPoints[1].z, 9);
}

TEST_F(CharacterLift, TheRouteStartsAtTheFirstTrailPointInClearLine)
{
    auto player = putMainPlayer();
    auto follower = put(VW_CHARACTER_TYPE_DEMO, 100);
    follower->x = 50;
    follower->y = 50;
    follower->hitRadius = 10;
    follower->planRoute();
    EXPECT_TRUE(follower->routePoints.empty()) << "no map";

    // A wall from (100, 0) down to (100, 150).
    const tools::AreaDescription a = oneWallArea(100, 0, 101, 150);
    g_gameData->exists = 1;
    auto map = loadResidentArea(*g_fileMgr, a, {{0, 0}});
    ASSERT_TRUE(map);
    g_mapHolder->currentMap = map;

    follower->planRoute();
    EXPECT_TRUE(follower->routePoints.empty()) << "empty trail";

    auto route = [&] {
        follower->planRoute();
        return std::vector<RoutePoint>(follower->routePoints.begin(), follower->routePoints.end());
    };
    // Newest first.
    player->positionTrail = {{80, 60, 0}, {150, 60, 0}};
    auto r = route();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].x, 80);

    // Blocked, with a shift of -2 x hitRadius in x in clear line.
    player->positionTrail = {{150, 60, 0}, {115, 60, 0}, {300, 300, 0}};
    r = route();
    ASSERT_EQ(r.size(), 2u) << "older points than the one in clear line are left out";
    EXPECT_EQ(r[0].x, 95);
    EXPECT_EQ(r[1].x, 150) << "blocked with every shift";

    // Nothing reachable: the whole trail, oldest first.
    player->positionTrail = {{150, 60, 0}, {160, 70, 0}};
    r = route();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].x, 160);
    EXPECT_EQ(r[1].x, 150);
}

} // namespace
