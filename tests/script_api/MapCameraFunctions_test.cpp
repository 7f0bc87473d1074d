// The camera functions on a running area: the scroll setters, timed, eased
// and automatic moves frame by frame, following a character with its
// look-ahead, the clamps and the zoom.
#include "ScriptApiRows.h"
#include "ScriptMapWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using scriptapitest::approx;
using scriptapitest::expectOneReport;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;
using scriptapitest::ScriptMapWorld;

namespace {

TEST(MapCameraFunctions, WithoutAMapTheGettersPushTheirDefaultsAndSettersDoNothing)
{
    // No area is loaded, so there is no camera; the setters must come back without touching one.
    ScriptApiWorld world;
    expectOneReport(world,
        "VwMapSetScroll(100, 200) VwMapSetZoom(2) VwMapSetViewTargetCharacter(0, 0)\n"
        "local x, y = VwMapGetScroll() local a, b = VwMapGetViewTargetOffTempMin()\n"
        "local c, d = VwMapGetViewTargetOffTempMax()\n"
        "TestReport(x, y, a, b, c, d, VwMapGetCameraMoveScrollSpeed())",
        {num(0), num(0), num(0), num(0), num(0), num(0), num(0)});
}

TEST(MapCameraFunctions, TheScrollSettersJumpOnTheirAxesWithoutMoveFrames)
{
    // The expected scroll after the call. An axis the call does not name keeps its 10 or 20.
    // Centring on (480, 272), half the screen, gives (0, 0); the string '12' is read as 12 and
    // true as 0.
    struct Case {
        const char* call;
        f32 x, y;
    };
    // From a scroll of (10, 20).
    for (const Case& c : {Case{"VwMapSetScroll(100, 200)", 100, 200}, Case{"VwMapSetCenterScroll(480, 272)", 0, 0},
             Case{"VwMapSetScrollX(55)", 55, 20}, Case{"VwMapSetScrollY(66)", 10, 66},
             Case{"VwMapAddScroll(5, -5)", 15, 15}, Case{"VwMapAddScrollX(5)", 15, 20},
             Case{"VwMapAddScrollY(-25)", 10, -5}, Case{"VwMapSetScroll('12', true)", 12, 0}}) {
        SCOPED_TRACE(c.call);
        ScriptMapWorld world;
        ASSERT_TRUE(world.loaded);
        world.map->setCameraTarget(10, 20);
        // Read back in the same frame.
        expectOneReport(world, std::string(c.call) + " TestReport(VwMapGetScroll())", {num(c.x), num(c.y)});
        // The jump sets the target at once, while the start keeps the scroll held before the call.
        EXPECT_EQ(world.camera().targetX, c.x);
        EXPECT_EQ(world.camera().targetY, c.y);
        EXPECT_EQ(world.camera().startX, 10.0f);
        EXPECT_EQ(world.camera().startY, 20.0f);
    }
}

TEST(MapCameraFunctions, ALinearPanOfFifteenScriptFramesArrivesAfterThirtyAndNoFramesJumpAgain)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // The pan covers (300, -60) in 30 yields, so (10, -2) each. The 31st yield shows that it stops
    // there instead of running past.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraMoveMode(1) VwMapSetCameraMoveFrame(15) VwMapSetScroll(300, -60)\n"
        "TestReport(VwMapGetScroll())\n"
        "for i = 1, 31 do Yield() TestReport(VwMapGetScroll()) end\n"
        "VwMapSetCameraMoveFrame(0) VwMapSetScroll(7, 8) TestReport(VwMapGetScroll())");
    ASSERT_TRUE(world.finished());
    // One report before the loop, 31 in it and one after, so r[n] is the scroll after n yields up
    // to 31.
    ASSERT_EQ(r.size(), 33u);
    expectReport(r[0], {num(0), num(0)});
    expectReport(r[1], {approx(10), approx(-2)});
    expectReport(r[15], {approx(150), approx(-30)});
    expectReport(r[29], {approx(290), approx(-58)});
    expectReport(r[30], {num(300), num(-60)});
    expectReport(r[31], {num(300), num(-60)});
    expectReport(r[32], {num(7), num(8)});
}

TEST(MapCameraFunctions, TheEasedMoveTakesAQuarterAndTheSpeedLimitShortensItsStepKeepingItsDirection)
{
    ScriptMapWorld world;
    // Only one yield follows each new target, so each report shows a single step of the easing.
    ASSERT_TRUE(world.loaded);
    // Move frames keep the setter from jumping; mode 0 eases.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraMoveFrame(10) VwMapSetCameraMoveMode(0) VwMapSetScroll(400, 0)\n"
        "Yield() TestReport(VwMapGetScroll())\n"
        "VwMapSetScrollSpeedLimit(5) VwMapSetScroll(400, 400)\n"
        "Yield() TestReport(VwMapGetScroll())");
    ASSERT_EQ(r.size(), 2u);
    // A quarter of the 400 still to go; a linear move over these frames would have covered less.
    expectReport(r[0], {num(100), num(0)});
    // Remaining (300, 400): a quarter is (75, 100), length 125, cut to 5.
    expectReport(r[1], {approx(103), approx(4)});
}

TEST(MapCameraFunctions, AutomaticScrollStepsAfterSixFramesThenEveryTenByTheRootOfItsSpeed)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Direction 3 moves right and down together. The step is the root of the speed on both axes,
    // so a speed of 4 gives 2 and not 4.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraMoveMode(2) VwMapSetCameraMoveScrollSpeed(4) VwMapSetCameraMoveScrollDirect(3)\n"
        "VwMapSetCameraMoveScrollFrame(5) TestReport(VwMapGetCameraMoveScrollSpeed())\n"
        "for i = 1, 26 do Yield() TestReport(VwMapGetScroll()) end");
    ASSERT_EQ(r.size(), 27u);
    expectReport(r[0], {num(4)});
    for (int frame = 1; frame <= 26; ++frame) {
        SCOPED_TRACE(frame);
        // The steps fall on yields 6, 16 and 26. The scroll frame of 5 makes a gap of 10 yields,
        // as script frames count double here too.
        const double steps = frame < 6 ? 0 : frame < 16 ? 1 : frame < 26 ? 2 : 3;
        // r[0] holds the speed, so r[frame] is the scroll after that many yields.
        expectReport(r[frame], {num(2 * steps), num(2 * steps)});
    }
}

TEST(MapCameraFunctions, TheViewTargetIsNamedIdFirstAndFollowedWithItsLookAheadAndClamps)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Players 0 to 3 and gimmick 0: (0, 3) is the gimmick, not player 3.
    for (int i = 0; i < 4; ++i)
        world.put(VW_CHARACTER_TYPE_PLAYER, 2000, CHARACTER_STATE_NONE)->x = 5000.0f;
    // The clamps hold while the main player is out in the open.
    auto player = world.character(VW_CHARACTER_TYPE_PLAYER, 0);
    // Player 0 becomes the main player at x 5000, far from the gimmick, so a camera that followed
    // a player by mistake would be easy to spot.
    g_charMgr->setMainPlayer(player->id, player);
    auto gimmick = world.put(VW_CHARACTER_TYPE_GIMMICK, 10, CHARACTER_STATE_NONE);
    // The script names the gimmick by id 0, so the test makes no sense if it got another one.
    ASSERT_EQ(gimmick->id, 0);
    gimmick->x = 1000.0f;
    gimmick->y = 800.0f;
    // Facing right, so the look-ahead goes into x alone.
    gimmick->direction = 6;
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraMoveMode(1) VwMapSetViewTargetCharacter(0, 3) VwMapSetViewTargetCharacterMode(1)\n"
        "VwMapSetViewOffsetEnable(0) Yield() TestReport(VwMapGetScroll())\n"
        "VwMapSetViewOffsetEnable(1) VwMapSetViewOffset(100) VwMapSetViewOffsetAdjustmentTime(0)\n"
        "Yield() TestReport(VwMapGetScroll())\n"
        "VwMapSetViewTargetOffTempMin(700, 0) VwMapSetViewTargetOffTempMax(0, 400)\n"
        "local a, b = VwMapGetViewTargetOffTempMin() local c, d = VwMapGetViewTargetOffTempMax()\n"
        "TestReport(a, b, c, d)\n"
        "Yield() TestReport(VwMapGetScroll())\n"
        "VwMapSetViewTargetCharacterMode(0.5) VwMapSetScroll(1, 2) Yield() TestReport(VwMapGetScroll())");
    ASSERT_EQ(r.size(), 5u);
    // Centres the gimmick: 1000 - 480 = 520 and 800 - 272 = 528. The look-ahead is still switched
    // off.
    expectReport(r[0], {num(520), num(528)});
    // The offset of 100 is added whole in a single frame, because the adjustment time is 0.
    expectReport(r[1], {num(620), num(528)});
    // A 0 stands for no bound on that axis, and the getters give it back unchanged.
    expectReport(r[2], {num(700), num(0), num(0), num(400)});
    // x has a lower bound of 700 only, y an upper bound of 400 only.
    expectReport(r[3], {num(700), num(400)});
    // 0.5 reads as 0: the follow is off and the scroll stays where it is set.
    expectReport(r[4], {num(1), num(2)});
}

TEST(MapCameraFunctions, ANegativeLookAheadTimeJumpsAndKeepsTheScrollFinite)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    auto gimmick = world.put(VW_CHARACTER_TYPE_GIMMICK, 10, CHARACTER_STATE_NONE);
    gimmick->x = 1000.0f;
    gimmick->y = 800.0f;
    // Facing down, so the look-ahead belongs to y and x stays centred.
    gimmick->direction = 2;
    world.runOnMap("VwMapSetCameraMoveMode(1) VwMapSetViewTargetCharacter(0, 3) VwMapSetViewTargetCharacterMode(1)\n"
                   "VwMapSetViewOffsetAdjustmentTime(-1)\n"
                   "for i = 1, 600 do Yield() end TestReport(VwMapGetScroll())");
    ASSERT_TRUE(world.finished());
    // The negative time is kept as 0, which makes the look-ahead jump. The 600 yields before this
    // would let an error that grows from frame to frame show itself.
    EXPECT_EQ(world.camera().leadTime, 0);
    EXPECT_TRUE(std::isfinite(world.camera().scrollY));
    // Centring gives 1000 - 480 = 520 and 800 - 272 = 528; with the look-ahead of 60, y comes to
    // 588.
    EXPECT_EQ(world.camera().scrollX, 520.0f);
    EXPECT_EQ(world.camera().scrollY, 588.0f) << "the whole look-ahead of 60 downward";
}

TEST(MapCameraFunctions, ZoomsAtOnceByTargetAndByPresetUnlessFixed)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // A reference to the live camera, so the values below follow the script calls without being
    // fetched again.
    MapCamera& c = world.camera();
    world.run("VwMapSetZoom(2)");
    EXPECT_EQ(c.zoom, 2.0f);
    EXPECT_EQ(c.zoomTarget, 2.0f);
    // The start takes the zoom held before the call, 0.8 on a new map.
    EXPECT_EQ(c.zoomStart, 0.8f);
    world.run("VwMapSetZoomTargetByType(2)");
    // Preset 2 stands for a zoom of 1.5.
    EXPECT_EQ(c.zoomTarget, 1.5f);
    EXPECT_EQ(c.zoomStart, 2.0f);
    // Neither 5 nor -1 is a preset, so both calls leave the target alone.
    world.run("VwMapSetZoomTargetByType(5) VwMapSetZoomTargetByType(-1)");
    EXPECT_EQ(c.zoomTarget, 1.5f);
    // Preset 0 is valid, so only the fix mode can be holding the target at 1.5; with the mode off,
    // the same call brings it to 0.8.
    world.run("VwMapSetZoomFixMode(1) VwMapSetZoomTargetByType(0)");
    EXPECT_EQ(c.zoomTarget, 1.5f);
    world.run("VwMapSetZoomFixMode(0) VwMapSetZoomTargetByType(0)");
    EXPECT_EQ(c.zoomTarget, 0.8f);
}

TEST(MapCameraFunctions, TheSameZoomTargetAgainDoesNotRestartALinearZoom)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Zoom frames are game frames as given.
    world.runOnMap("VwMapSetZoom(1) VwMapSetCameraZoomMode(1) VwMapSetCameraZoomFrame(10) VwMapSetZoomTarget(2)\n"
                   "for i = 1, 5 do Yield() end VwMapSetZoomTarget(2)\n"
                   "for i = 1, 5 do Yield() end");
    ASSERT_TRUE(world.finished());
    // Ten yields in all complete the zoom from 1 to 2. Had the repeated target started it anew at
    // 1.5, five more yields would have reached only 1.75, with the counter at 5.
    EXPECT_EQ(world.camera().zoom, 2.0f);
    EXPECT_EQ(world.camera().zoomCounter, 10);
    // From 2 to 1 over 10 frames is 0.1 a frame, so one yield leaves 1.9.
    world.runOnMap("VwMapSetZoomTarget(1) Yield()");
    EXPECT_FLOAT_EQ(world.camera().zoom, 1.9f) << "another target restarts from the current zoom";
}

} // namespace
