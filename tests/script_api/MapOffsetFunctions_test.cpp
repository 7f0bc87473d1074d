// The camera position offset (at once, timed, or in step with the scroll)
// and the shake, frame by frame on a running area.
#include "ScriptApiRows.h"
#include "ScriptMapWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using scriptapitest::expectOneReport;
using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;
using scriptapitest::ScriptMapWorld;

namespace {

TEST(MapOffsetFunctions, WithoutAMapTheOffsetReadsZero)
{
    ScriptApiWorld world;
    // Neither the offset nor the shake has a camera to act on here, so the calls must pass without
    // effect and both getters answer 0.
    expectOneReport(world,
        "VwMapSetCameraPosOffsetX(100, 0) VwMapSetShakeParameter(0, 8, 20, 1, 1)\n"
        "TestReport(VwMapGetCameraPosOffsetX(), VwMapGetCameraPosOffsetY())",
        {num(0), num(0)});
}

TEST(MapOffsetFunctions, AnOffsetIsSetAtOnceOrOverItsScaledFramesAndReadsTruncatedWhileEnabled)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // Report 0 comes before the x offset is requested, so report n shows x after n game frames.
    // The y offset is given 0 frames and is in place at once.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraPosOffsetY(-40, 0) TestReport(VwMapGetCameraPosOffsetX(), VwMapGetCameraPosOffsetY())\n"
        "VwMapSetCameraPosOffsetX(100, 15)\n"
        "for i = 1, 31 do Yield() TestReport(VwMapGetCameraPosOffsetX()) end");
    ASSERT_EQ(r.size(), 32u);
    expectReport(r[0], {num(0), num(-40)});
    // Fifteen script frames are thirty game frames, so x grows by 100 / 30 a frame: 3.33 reads as
    // 3, frame 15 gives 50 and frame 29 gives 96.67, read as 96. Frame 30 arrives, and frame 31
    // shows that it stays.
    expectReport(r[1], {num(3)});
    expectReport(r[15], {num(50)});
    expectReport(r[29], {num(96)});
    expectReport(r[30], {num(100)});
    expectReport(r[31], {num(100)});
    EXPECT_EQ(world.camera().offsetY, -40.0f) << "the transition ends both axes at their targets";

    // The getters answer 0 while the offset is disabled, whatever values the camera had reached.
    world.camera().offsetEnable = 0;
    expectOneReport(world, "TestReport(VwMapGetCameraPosOffsetX(), VwMapGetCameraPosOffsetY())", {num(0), num(0)});
}

TEST(MapOffsetFunctions, AnOffsetTiedToHorizontalScrollFollowsItBackAndForthUntilEnded)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    // The offset is spread over 512 pixels of horizontal scroll, so it stands at 64 * scroll /
    // 512, held between 0 and 64: 256 gives 32, -100 gives 0 and 1024 gives 64.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraPosOffsetY(64, 0, 512, 0)\n"
        "local xs = {256, 0, -100, 1024, 256}\n"
        "for i = 1, #xs do VwMapSetScroll(xs[i], 0) Yield() TestReport(VwMapGetCameraPosOffsetY()) end\n"
        "VwMapEndCameraPosOffsetByMove(31) Yield() TestReport(VwMapGetCameraPosOffsetY())\n"
        "VwMapEndCameraPosOffsetByMove(32) VwMapSetScroll(0, 0) Yield() TestReport(VwMapGetCameraPosOffsetY())");
    ASSERT_EQ(r.size(), 7u);
    // The sixth value is read with the scroll still at 256. The seventh follows a scroll back to
    // 0, which would pull a tied offset down to 0, so 32 shows that the tie has ended.
    const double expected[] = {32, 0, 0, 64, 32, 32, 32};
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        expectReport(r[i], {num(expected[i])});
    }
    EXPECT_EQ(world.camera().offsetMoveX, 0.0f) << "ended at the value it stood at";
}

TEST(MapOffsetFunctions, AnOffsetTiedToVerticalScrollTurnsBackOverThirtyFramesWhenTheCameraStandsStill)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    MapCamera& c = world.camera();
    // The second call ties the offset to 512 pixels of vertical scroll, but the script yields
    // without scrolling. That one still frame drops the tie and starts a timed return instead.
    world.runOnMap("VwMapSetCameraPosOffsetY(20, 0) VwMapSetCameraPosOffsetY(64, 0, 0, 512) Yield()");
    EXPECT_EQ(c.offsetMoveY, 0.0f);
    EXPECT_EQ(c.offsetFrames, 30) << "game frames";
    EXPECT_EQ(c.offsetTargetY, 20.0f) << "back to the offset it held";
    // Followed half-way, then all the way: the offset arrives and stays.
    const std::vector<Report>& r = world.runOnMap(
        "VwMapSetCameraPosOffsetY(64, 0, 0, 512)\n"
        "VwMapSetScroll(0, 256) Yield() TestReport(VwMapGetCameraPosOffsetY())\n"
        "VwMapSetScroll(0, 600) Yield() TestReport(VwMapGetCameraPosOffsetY())\n"
        "Yield() TestReport(VwMapGetCameraPosOffsetY())");
    ASSERT_EQ(r.size(), 3u);
    // The tied offset starts from the 20 already held, not from 0: half of the way from 20 to 64
    // is 42. A scroll of 600 is past the 512 needed, so the target is reached, and the still frame
    // after it no longer turns the offset back.
    expectReport(r[0], {num(42)});
    expectReport(r[1], {num(64)});
    expectReport(r[2], {num(64)});
}

TEST(MapOffsetFunctions, AShakeSwingsBetweenMinusAndPlusItsAmplitudeTenFramesAHalfSwing)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    MapCamera& c = world.camera();
    // The arguments are axis 0, amplitude 8, a full swing of 20 frames, a duration of one second,
    // stored as 60 frames, and no attenuation.
    world.run("VwMapSetShakeParameter(0, 8, 20, 1.0, 0)");
    EXPECT_EQ(c.shakeMode, 3);
    EXPECT_EQ(c.shakeTime, 60);
    EXPECT_EQ(c.shakeDecay, 0.0f);
    std::vector<f32> xs;
    for (int i = 0; i < 600; ++i) {
        world.mapFrame();
        xs.push_back(c.shakeX);
        ASSERT_EQ(c.shakeY, 0.0f);
    }
    // These comparisons are exact, so the swing has to land on its ends without a rounding error
    // building up over 600 frames.
    EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), -8.0f);
    EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 8.0f);
    // From rest to -8 in five frames, then a half swing every ten.
    for (int frame : {6, 26, 46, 586})
        EXPECT_EQ(xs[size_t(frame - 1)], -8.0f) << frame;
    for (int frame : {16, 36, 596})
        EXPECT_EQ(xs[size_t(frame - 1)], 8.0f) << frame;
    // Without attenuation the duration does not stop the shake: the count ran out after 60 frames,
    // yet frames 586 and 596 still reach full amplitude. The script has to stop it by setting the
    // mode to 0.
    EXPECT_EQ(c.shakeTime, 0) << "counted down, ending nothing";
    EXPECT_EQ(c.shakeMode, 3);

    world.run("VwMapSetCameraShakeMode(0)");
    EXPECT_EQ(c.shakeX, 0.0f);
    world.mapFrame();
    EXPECT_EQ(c.shakeX, 0.0f);
    EXPECT_EQ(c.shakeY, 0.0f);
}

TEST(MapOffsetFunctions, AnAttenuatedShakeDecaysOverItsDurationSquaredAndEndsBelowOnePixel)
{
    ScriptMapWorld world;
    ASSERT_TRUE(world.loaded);
    MapCamera& c = world.camera();
    world.run("VwMapSetShakeParameter(1, 8, 20, 1.0, 1)");
    // One second is 60 frames, and the decay is the amplitude divided by that number squared: 8 /
    // 3600, about 0.0022.
    EXPECT_FLOAT_EQ(c.shakeDecay, 8.0f / 3600.0f);
    int frames = 0;
    // The cap of 2000 keeps the loop finite should the shake never end by itself.
    for (; frames < 2000 && c.shakeMode == 3; ++frames) {
        world.mapFrame();
        ASSERT_EQ(c.shakeX, 0.0f) << "axis 1 drives y";
    }
    EXPECT_EQ(c.shakeMode, 0);
    // Taking 8 / 3600 off once a frame would need 3150 frames to go from 8 to 1, so this bound
    // shows that the amplitude falls faster than that.
    EXPECT_LT(frames, 400);
    EXPECT_EQ(c.shakeY, 0.0f);
}

TEST(MapOffsetFunctions, AnAttenuatedShakeOfNoDurationDoesNotDecay)
{
    // Each of these durations comes to 0 frames, 0.001 seconds being 0.06 of a frame. Dividing the
    // amplitude by 0 squared would give an infinite decay, so the decay has to be 0 instead.
    for (const char* duration : {"0", "0.001", "-0"}) {
        SCOPED_TRACE(duration);
        ScriptMapWorld world;
        ASSERT_TRUE(world.loaded);
        MapCamera& c = world.camera();
        world.run(std::string("VwMapSetShakeParameter(0, 8, 20, ") + duration + ", 1)");
        EXPECT_EQ(c.shakeDecay, 0.0f);
        for (int i = 0; i < 200; ++i)
            world.mapFrame();
        // An infinite or undefined decay would spread into the position. The shake keeps its full
        // amplitude and goes on running, like one without attenuation.
        EXPECT_TRUE(std::isfinite(c.shakeX));
        EXPECT_EQ(c.shakeAmplitude, 8.0f);
        EXPECT_EQ(c.shakeMode, 3);
    }
}

} // namespace
