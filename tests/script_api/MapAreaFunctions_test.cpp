// The area functions: whether the current area runs, resetting it to the
// restart point or the start position, replacing its placements, streaming,
// the request for the next area (and that change carried out by the in-game
// scene up to its entry script), the restart point and the holder's flags.
#include "ScriptApiRows.h"
#include "ScriptMapList.h"
#include "ScriptMapWorld.h"

#include "flow/Game/GameTaskWorld.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "world/Map/CMapHolder.h"

#include <gtest/gtest.h>

using scriptapitest::expectOneReport;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiHarness;
using scriptapitest::ScriptApiWorld;
using scriptapitest::ScriptMapList;
using scriptapitest::ScriptMapWorld;

namespace {

TEST(MapAreaFunctions, WithoutARunningMapTheAreaFunctionsPushZeroAndTheHolderStillAnswers)
{
    // This world has no area, unlike ScriptMapWorld in the tests below. The script manager and the
    // holder exist all the same, so the functions that touch only those still work.
    ScriptApiWorld world;
    // Gives the list an entry, so that finding it empty afterwards means something.
    g_scriptMgr->makeDemo(5, {});
    expectOneReport(world,
        "VwMapSetNextMap('home.vlwk', 'arrive', 0) VwMapSetNotDrawLoadingFlag(1) VwMapPutDemoAllByFile()\n"
        "local x, y = VwMapGetRestartPoint()\n"
        "TestReport(VwMapIsInitialized(), VwMapIsLoadComplete(), VwMapReset(), VwMapResetNotRestartPoint(),\n"
        "  VwMapReplace(), VwMapReloadBlock(), VwMapReloadBlockAround(), x, y)",
        {num(0), num(0), num(0), num(0), num(0), num(0), num(0), num(0), num(0)});
    EXPECT_TRUE(g_scriptMgr->demoList.empty()) << "emptied even without a map";
    // Neither flag is raised by asking for a next area or reading the restart point while no map
    // runs.
    EXPECT_EQ(g_mapHolder->restartPointSet, 0);
    EXPECT_EQ(g_mapHolder->restartPointSetBefore, 0);
}

TEST(MapAreaFunctions, ARunningAreaIsInitialisedAndCompleteOnceItsReadsAreDone)
{
    tools::AreaDescription a = scriptapitest::openArea();
    // One block needs an image file, otherwise streaming would have nothing to read and the area
    // would be complete from the start.
    a.blocks[0].image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
    ScriptMapWorld world(a);
    ASSERT_TRUE(world.loaded);
    world.map->streamBlocks(true, false);
    // Makes sure a read is really pending, so the report below sees an area that is initialised
    // but not yet complete.
    ASSERT_FALSE(world.map->loadRequests.empty());
    expectOneReport(world, "TestReport(VwMapIsInitialized(), VwMapIsLoadComplete())", {num(1), num(0)});
    // A read is done only after the files are drained and a map frame has taken up the result. The
    // limit of 20 keeps a stuck read from hanging the run; the report below would then fail
    // instead.
    for (int i = 0; i < 20 && !world.map->loadRequests.empty(); ++i) {
        scriptapitest::drainFiles();
        world.mapFrame();
    }
    expectOneReport(world, "TestReport(VwMapIsInitialized(), VwMapIsLoadComplete())", {num(1), num(1)});
}

// The players' positions, by id.
std::vector<std::pair<f32, f32>> playerPositions()
{
    std::vector<std::pair<f32, f32>> out;
    // Walks the map in order of id, so the lists can be compared directly and two players at the
    // same place still count as two.
    for (const auto& [id, p] : g_charMgr->characters[VW_CHARACTER_TYPE_PLAYER])
        out.push_back({p->x, p->y});
    return out;
}

using Positions = std::vector<std::pair<f32, f32>>;

TEST(MapAreaFunctions, AResetIgnoresARestartPointWithACoordinateAtZero)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Two players, because a reset has to move them all and not just the first.
    world.put(VW_CHARACTER_TYPE_PLAYER, 2000, CHARACTER_STATE_NONE);
    world.put(VW_CHARACTER_TYPE_PLAYER, 2000, CHARACTER_STATE_NONE);
    // The scroll centres the start position on the screen: 600 - 480 = 120 and 500 - 272 = 228.
    // The restart point (0, 0) is passed over although it has just been set.
    expectOneReport(world, "VwMapSetRestartPoint(0, 0) TestReport(VwMapReset(), VwMapGetScroll())",
        {num(1), num(120), num(228)});
    EXPECT_EQ(playerPositions(), (Positions{{600, 500}, {600, 500}})) << "the area's start position";
    EXPECT_EQ(g_mapHolder->restartEnvironmentalSe, -1);
}

TEST(MapAreaFunctions, AResetPutsPlayersAtTheRestartPointAtOnceWhileTheCameraPansToTheStart)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    world.put(VW_CHARACTER_TYPE_PLAYER, 2000, CHARACTER_STATE_NONE);
    // A move of 15 script frames lasts 30 yields, so after 15 the camera is half way to (120,
    // 228), at (60, 114). Centring the restart point would give (-180, 128) instead, so the camera
    // plainly heads for the start position.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetRestartPointAndDirect(300, 400, 6) VwMapSetCameraMoveMode(1) VwMapSetCameraMoveFrame(15)\n"
        "TestReport(VwMapReset(), VwMapGetScroll())\n"
        "for i = 1, 15 do Yield() end TestReport(VwMapGetScroll())\n"
        "for i = 1, 15 do Yield() end TestReport(VwMapGetScroll())");
    ASSERT_EQ(r.size(), 3u);
    // The reset has answered 1, but the pan has yet to take its first step.
    expectReport(r[0], {num(1), num(0), num(0)});
    expectReport(r[1], {num(60), num(114)});
    expectReport(r[2], {num(120), num(228)});
    // The players did not wait for the pan or follow it; they stand at the restart point.
    EXPECT_EQ(playerPositions(), (Positions{{300, 400}}));
    EXPECT_EQ(g_mapHolder->restartDirection, 6);
}

TEST(MapAreaFunctions, AResetWithoutAValidRestartPointMakesItValidForTheNextOne)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    auto player = world.put(VW_CHARACTER_TYPE_PLAYER, 2000, CHARACTER_STATE_NONE);
    // Written straight into the holder, since VwMapSetRestartPoint would also mark the point
    // valid. The coordinates are good here and only the flag is missing.
    g_mapHolder->restartX = 300.0f;
    g_mapHolder->restartY = 400.0f;
    g_mapHolder->restartPointSet = 0;
    g_mapHolder->restartPointSetBefore = 1;
    world.run("VwMapReset()");
    // The first reset sees the flag at 0 and uses the start position; it raises the flag only for
    // later resets.
    EXPECT_EQ(playerPositions(), (Positions{{600, 500}}));
    EXPECT_EQ(g_mapHolder->restartPointSet, 1);
    EXPECT_EQ(g_mapHolder->restartPointSetBefore, 0);
    // Nothing but the flag has changed since the first reset, and now the same coordinates are
    // used.
    world.run("VwMapReset()");
    EXPECT_EQ(playerPositions(), (Positions{{300, 400}}));

    // Without the restart point: neither the players nor the camera move.
    player->x = player->y = 50.0f;
    // Cleared again to show that this variant raises the flag too, though it moves nobody.
    g_mapHolder->restartPointSet = 0;
    expectOneReport(world, "VwMapSetScroll(7, 9) TestReport(VwMapResetNotRestartPoint(), VwMapGetScroll())",
        {num(1), num(7), num(9)});
    EXPECT_EQ(playerPositions(), (Positions{{50, 50}}));
    EXPECT_EQ(g_mapHolder->restartPointSet, 1);
}

// The observer is a plain function pointer and cannot capture anything, so the count has to be a
// global. Set it to 0 before each stretch that is to be measured.
int g_placementPasses = 0;
void countPass(i32, i32, i32, i32, i32) { ++g_placementPasses; }

TEST(MapAreaFunctions, ReloadingAroundStreamsOnlyWhenTheCameraChangedBlocksAndReloadingAlways)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Lets the map settle on the blocks around the present camera first; otherwise the first
    // reload around it would find a change and stream.
    world.mapFrame();
    g_mapPlacementPassObserver = &countPass;
    g_placementPasses = 0;
    // The answer is 1 even though no placement pass runs, so a script cannot tell from it whether
    // anything was streamed.
    EXPECT_EQ(scriptapitest::reportedNumber(world, "VwMapReloadBlockAround()"), 1);
    EXPECT_EQ(g_placementPasses, 0);
    EXPECT_EQ(scriptapitest::reportedNumber(world, "VwMapReloadBlock()"), 1);
    EXPECT_GT(g_placementPasses, 0);
    g_placementPasses = 0;
    // VwMapSetScroll pushes nothing, which Lua reads as nil, so the "or" goes on to the reload.
    // That moves the camera and reports the reload's answer in one expression.
    EXPECT_EQ(scriptapitest::reportedNumber(world, "VwMapSetScroll(700, 700) or VwMapReloadBlockAround()"), 1);
    EXPECT_GT(g_placementPasses, 0);
    // The observer is global and would go on counting in later tests.
    g_mapPlacementPassObserver = nullptr;
}

TEST(MapAreaFunctions, AReplaceRunsTheInitialiseScriptsOfWhatItPlacedAgainBeforeItReturns)
{
    tools::AreaDescription a = scriptapitest::openArea();
    tools::AreaObject enemy;
    enemy.kind = VW_CHARACTER_TYPE_ENEMY;
    enemy.resourceId = 300;
    enemy.x = enemy.y = 300;
    a.objects = {enemy};
    ScriptMapWorld world(a);
    ASSERT_TRUE(world.loaded);
    // The main script only yields, so the report of 300 and the change to the active state both
    // come from the initialise script.
    world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 300, "while true do Yield() end",
        "TestReport(300) VwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)");
    world.installScripts();
    world.mapFrame();
    // The first placement is initialised before its id is noted, so the run below reports only
    // what the replace causes.
    g_charMgr->runInitScripts();
    ASSERT_EQ(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].size(), 1u);
    const i32 before = g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].begin()->first;

    const std::vector<Report>& r = world.run("TestReport(1) TestReport(VwMapReplace())");
    ASSERT_EQ(r.size(), 3u);
    expectReport(r[0], {num(1)});
    // The 300 stands between the 1 reported before the call and the call's own answer, which shows
    // that the initialise script ran inside VwMapReplace and not in a later frame.
    expectReport(r[1], {num(300)});
    expectReport(r[2], {num(1)});
    ASSERT_EQ(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].size(), 1u);
    const auto& [id, placed] = *g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].begin();
    EXPECT_NE(id, before) << "placed anew";
    // The new enemy starts from a fresh state, so being active means that its own initialise
    // script has run as well.
    EXPECT_EQ(placed->state, VW_CHARACTER_STATE_ACTIVE);
}

TEST(MapAreaFunctions, PuttingTheDemosAgainReplacesTheCutSceneList)
{
    tools::AreaDescription a = scriptapitest::openArea();
    tools::AreaObject demo;
    // An object of kind 10 becomes an entry of the cut scene list instead of a character, and its
    // resource id becomes the demo's number.
    demo.kind = 10;
    demo.resourceId = 77;
    a.objects = {demo};
    ScriptMapWorld world(a);
    ASSERT_TRUE(world.loaded);
    // An entry that the area does not have. It must be gone afterwards, leaving one demo and not
    // two.
    g_scriptMgr->makeDemo(5, {});
    world.run("VwMapPutDemoAllByFile()");
    ASSERT_EQ(g_scriptMgr->demoList.size(), 1u);
    EXPECT_EQ(g_scriptMgr->demoList.front()->number, 77);
}

TEST(MapAreaFunctions, TheNextAreaIsRecordedWithItsEntryAndTheRestartPointIsSetAside)
{
    struct Case {
        const char* call;
        const char* name;
        const char* entry;
        u8 changes;
    };
    const std::string longest(31, 'e');
    // A number above 0 is added to the entry as "_2", while 0 and -3 leave the name bare. A nil
    // entry stays empty whatever the number, and the number 12 is taken as the text "12".
    for (const Case& c : {Case{"'home.vlwk', 'arrive', 2", "home.vlwk", "arrive_2", 1},
             Case{"'town.vlwk', 'arrive', 0", "town.vlwk", "arrive", 0},
             Case{"'home.vlwk', 'arrive', -3", "home.vlwk", "arrive", 1},
             Case{"nil, 'arrive', 1", "", "arrive_1", 1}, Case{"'', nil, 1", "", "", 1},
             Case{"'town.vlwk', 12, 0", "town.vlwk", "12", 0}}) {
        SCOPED_TRACE(c.call);
        ScriptMapWorld world;
        ASSERT_TRUE(world.loaded);
        ScriptMapList maps({{1000, "town"}, {1002, "home"}}, false);
        // Makes town the current area, so asking for town.vlwk counts as no change of map and
        // home.vlwk as one.
        g_mapMgr->mapId = 1000;
        // An older request, so that an empty name or entry in the result was written and not just
        // left over.
        world.map->setNextMap("old.vlwk", "old", 0);
        world.run("VwMapSetRestartPoint(10, 20) VwMapSetNextMap(" + std::string(c.call) + ")");
        EXPECT_STREQ(world.map->nextMapName, c.name);
        EXPECT_STREQ(world.map->nextMapEntry, c.entry);
        if (c.name[0]) {
            EXPECT_EQ(world.map->mapChanges, c.changes);
        }
        // The script has just made the restart point valid; the request takes that away and keeps
        // note of it in restartPointSetBefore.
        EXPECT_EQ(g_mapHolder->restartPointSet, 0);
        EXPECT_EQ(g_mapHolder->restartPointSetBefore, 1);
    }
}

TEST(MapAreaFunctions, ANameThatDoesNotFitOrLeavesTheGameFolderRecordsNothing)
{
    // 27 letters and the 5 characters of ".vlwk" make 32, one more than fits.
    const std::string area32 = std::string(27, 'a') + ".vlwk";
    const std::string entry31 = std::string(31, 'e');
    // The second call has an entry that fits by itself, but "_2" takes it from 31 to 33
    // characters, so the length counts with the number added. The last two calls name a parent
    // folder and an absolute path.
    for (const std::string& call : {"'" + area32 + "', 'arrive', 0", "'home.vlwk', '" + entry31 + "', 2",
             "'home.vlwk', '" + entry31 + "x', 0", std::string("'../home.vlwk', 'arrive', 0"),
             std::string("'/tmp/home.vlwk', 'arrive', 0")}) {
        SCOPED_TRACE(call);
        ScriptMapWorld world;
        ASSERT_TRUE(world.loaded);
        world.map->setNextMap("old.vlwk", "old", 0);
        world.run("VwMapSetRestartPoint(10, 20) VwMapSetNextMap(" + call + ")");
        // A request is taken whole or not at all: where only the entry is too long, the good area
        // name is not recorded either.
        EXPECT_STREQ(world.map->nextMapName, "old.vlwk");
        EXPECT_STREQ(world.map->nextMapEntry, "old");
        EXPECT_EQ(g_mapHolder->restartPointSet, 1) << "the restart point stays valid";
    }
    // 31 characters fit.
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    world.run("VwMapSetNextMap('" + std::string(26, 'a') + ".vlwk', '" + entry31 + "', 0)");
    EXPECT_EQ(std::string(world.map->nextMapName), std::string(26, 'a') + ".vlwk");
    EXPECT_EQ(std::string(world.map->nextMapEntry), entry31);
}

TEST(MapAreaFunctions, TheHolderFlagsCompareTheNumberAndTheLoadingFlagGoesOnTheMap)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Gives the sound manager a current loop for VwMapSetRestartPoint to note along with the
    // position.
    g_gameSoundMgr->envSoundId = 12;
    // The flags ask whether the number is above 0, without cutting it to a whole number first: 0.5
    // switches them on, and -1 further down switches them off.
    expectOneReport(world,
        "VwMapSetHomeFlag(0.5) VwMapSetUseReturnHome(0.5) VwMapSetNotDrawLoadingFlag(0.5)\n"
        "VwMapSetRestartPoint(5, 6)\n"
        "TestReport(VwMapGetHomeFlag(), VwMapGetUseReturnHome(), VwMapGetRestartPoint())",
        {num(1), num(1), num(5), num(6)});
    EXPECT_EQ(world.map->hideLoading, 1);
    EXPECT_EQ(g_mapHolder->restartEnvironmentalSe, 12) << "the loop now playing";
    expectOneReport(world,
        "VwMapSetHomeFlag(-1) VwMapSetUseReturnHome(0) VwMapSetNotDrawLoadingFlag(0) VwMapSetRestartEnvironmentalSe(7)\n"
        "TestReport(VwMapGetHomeFlag(), VwMapGetUseReturnHome())",
        {num(0), num(0)});
    EXPECT_EQ(world.map->hideLoading, 0);
    EXPECT_EQ(g_mapHolder->restartEnvironmentalSe, -1);
}

using MapAreaChange = gametasktest::GameTaskWorld;

TEST_F(MapAreaChange, TheInGameSceneChangesToTheRequestedAreaAndRunsItsNumberedEntryScript)
{
    // The entry name and the number 2 join to "arrive_2", so the chunk and the function below must
    // both carry that name to be found.
    addChunk("go", "function go()\n  VwMapSetNextMap('other.vlwk', 'arrive', 2)\nend\n");
    addChunk("arrive_2", "function arrive_2()\n  TestReport(VwMapIsInitialized())\nend\n");
    start();
    makePlayer();
    ASSERT_TRUE(playing());
    // From here on the only report should be the one from the entry script.
    ScriptApiHarness::reports().clear();
    auto go = g_scriptHost->createContext();
    go->start("go", "go");
    // Runs the script outside the scene's own frame. It only records the request; the scene acts
    // on it in the frame that follows.
    g_scriptHost->resume(go);
    ASSERT_STREQ(task->map->nextMapName, "other.vlwk");
    EXPECT_EQ(task->map->mapChanges, 1);
    frame();
    ASSERT_EQ(task->state, GAME_TASK_STATE_MAP_LEAVE);
    // The play state alone is not enough: requestedState must be negative too, meaning that no
    // further change of state is waiting.
    ASSERT_TRUE(frameUntil([&] { return task->state == GAME_TASK_STATE_PLAY && task->requestedState < 0; }));
    EXPECT_EQ(g_mapMgr->mapId, gametasktest::kOther);
    ASSERT_EQ(ScriptApiHarness::reports().size(), 1u);
    // The 1 shows that the new area was already initialised when its entry script ran.
    expectReport(ScriptApiHarness::reports()[0], {num(1)});
}

} // namespace
