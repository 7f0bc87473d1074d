/*
 * Checks the script functions that look up statues, open the warp and pause menus, and take placed
 * characters out of a running area. The fixture owns a script world and a menu manager; a test
 * gives the world a map, either a bare one with a hand-made statue list or an area loaded from a
 * description. Scripts then run against it, and the results are read from their reports or from
 * the global managers. The world is built before the menu manager and must be torn down before it.
 */
#include "ScriptApiRows.h"

#include "flow/Menu/CMenuMgr.h"
#include "world/Map/AreaFixture.h"
#include "world/Map/CMap.h"

#include <gtest/gtest.h>

#include <memory>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

class MapStatueFunctions : public ::testing::Test {
protected:
    void SetUp() override { g_menuMgr = new CMenuMgr(); }
    void TearDown() override
    {
        // The world goes first, so that the menu manager is still there while the world is being
        // destroyed.
        world.reset();
        delete g_menuMgr;
        g_menuMgr = nullptr;
    }

    // A current map whose statue list the area loader would have built.
    void statues(std::vector<MapJizoPoint> points)
    {
        world->map = std::make_shared<CMap>();
        world->map->jizoPoints = std::move(points);
        // The count is kept apart from the list and has to match it, since this map does not come
        // from the area loader.
        world->map->jizoCount = i32(world->map->jizoPoints.size());
        // Script functions find the map through the script manager, so setting it on the world
        // alone is not enough.
        g_scriptMgr->setCurrentMap(world->map);
    }

    // Wraps one expression in a report and returns its numbers in order. If the script does not
    // report exactly once the result is empty, which makes the caller's comparison fail instead of
    // reading a missing report.
    std::vector<double> call(const std::string& lua)
    {
        const std::vector<Report>& reports = world->run("TestReport(" + lua + ")");
        std::vector<double> values;
        if (reports.size() == 1)
            for (const scriptapitest::ReportedValue& v : reports[0])
                values.push_back(v.number);
        return values;
    }

    std::unique_ptr<ScriptApiWorld> world = std::make_unique<ScriptApiWorld>();
};

TEST_F(MapStatueFunctions, StatuesAreFoundByExactPositionAndByTheFirstOfTheirIndex)
{
    using V = std::vector<double>;
    // Before any map is set, an index query answers a single -1 and a position query answers -1
    // for both coordinates.
    EXPECT_EQ(call("VwMapGetJizoIndex(100, 200)"), V{-1}) << "no map";
    EXPECT_EQ(call("VwMapGetJizoPosition(2)"), (V{-1, -1}));
    // Index 2 appears twice on purpose: the position query returns the first entry, while the
    // exact position of the second still finds index 2.
    statues({{2, 100.0f, 200.0f, 0}, {2, 300.0f, 400.0f, 0}, {7, 10.0f, 20.0f, 0}});
    struct Case {
        const char* lua;
        V values;
    };
    // A fractional index is truncated, so 2.9 finds statue 2, but a fractional position is
    // compared as it is, so 100.5 does not match 100.
    for (const Case& c : {
             Case{"VwMapGetJizoIndex(300, 400)", {2}},
             Case{"VwMapGetJizoIndex(10, 20)", {7}},
             Case{"VwMapGetJizoIndex(100.5, 200)", {-1}}, // no tolerance
             Case{"VwMapGetJizoPosition(2)", {100, 200}}, // the first of two
             Case{"VwMapGetJizoPosition(2.9)", {100, 200}},
             Case{"VwMapGetJizoPosition(7)", {10, 20}},
             Case{"VwMapGetJizoPosition(3)", {-1, -1}},
         }) {
        SCOPED_TRACE(c.lua);
        EXPECT_EQ(call(c.lua), c.values);
    }
}

TEST_F(MapStatueFunctions, TheMenuRequestsAreSetAtOnceAndThePauseSoundPlaysWithIt)
{
    world->run("VwMapOpenJizoWarp(-1)");
    EXPECT_EQ(g_menuMgr->mapMenuRequest, -1);
    // The request is stored as an integer, 3.7 becoming 3. Neither warp request starts sound 11,
    // so the count of 1 further down comes from the pause call.
    world->run("VwMapOpenJizoWarp(3.7)");
    EXPECT_EQ(g_menuMgr->mapMenuRequest, 3);
    EXPECT_EQ(world->playing(11), 0);
    world->run("VwMapOpenPouse()");
    EXPECT_EQ(g_menuMgr->pauseRequest, 1);
    EXPECT_EQ(world->playing(11), 1);
}

TEST_F(MapStatueFunctions, TakingAPlacedGimmickAwayRemovesItButAScrollProofEnemyStays)
{
    tools::AreaDescription a;
    a.width = a.height = 16;
    a.objects = {areatest::object(3, 200, 100, 100), areatest::object(1, 101, 120, 100)};
    ASSERT_TRUE(world->loadArea("statues.vlwk", a));
    CMap& map = *world->map;
    // Loading an area does not yet create its characters. This call covers both placements, and
    // each becomes a live character with an entry in the map's used list.
    map.updateObjectPlacements(0, 0, 1000, 1000);
    ASSERT_EQ(g_charMgr->characters[VW_CHARACTER_TYPE_GIMMICK].size(), 1u);
    ASSERT_EQ(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].size(), 1u);
    auto gimmick = g_charMgr->characters[VW_CHARACTER_TYPE_GIMMICK].begin()->second;
    auto enemy = g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].begin()->second;
    // This flag is what separates the two removals below: the enemy has it set and survives the
    // call, the gimmick does not.
    enemy->scrollDeleteCancel = 1;

    // The last call names type 9 with id 0, for which there is no character here, and must pass
    // without disturbing the others.
    world->run("VwMapPushUnUsedListAndDeleteCharacter(1, " + std::to_string(enemy->id) + ")\n" +
               "VwMapPushUnUsedListAndDeleteCharacter(3, " + std::to_string(gimmick->id) + ")\n" +
               "VwMapPushUnUsedListAndDeleteCharacter(9, 0)");
    world->frame();
    EXPECT_EQ(world->character(VW_CHARACTER_TYPE_GIMMICK, gimmick->id), nullptr) << "gone in the frame";
    EXPECT_EQ(world->character(VW_CHARACTER_TYPE_ENEMY, enemy->id), enemy);
    ASSERT_EQ(map.usedObjects.size(), 1u) << "the enemy's placement stays active";
    EXPECT_EQ(map.usedObjects.front().characterId, enemy->id);
}

} // namespace
