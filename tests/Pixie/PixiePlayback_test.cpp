// Playback of an instance's timeline: steps of at most one frame, stop and
// end keyframes, loops with their counters, pauses, and the bounds on speeds
// and frames that data or owners may get wrong.
#include "PixieMgrSupport.h"

#include "Pixie/PixieTimeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace pixietest;

namespace {

constexpr i32 kRes = 7;
enum : u16 { kPlain = 1, kStop = 2, kLoop = 3, kSkip = 4, kHigh = 5 };

tools::PxdFile playbackFile()
{
    using namespace tools;
    PxdObject o;
    o.name = "7000";
    auto add = [&](u16 number, std::vector<PxdKeyframe> keys) {
        PxdAnimation a;
        a.number = number;
        a.keyframes = std::move(keys);
        a.root = pxdQuadPart("body", -1, 8, 8);
        o.animations.push_back(a);
    };
    add(kPlain, {{0, 0, 0, 0}, {30, 0, 0, 0}});
    add(kStop, {{0, 0, 0, 0}, {2, 4, 0, 0}, {20, 8, 0, 0}});
    add(kLoop, {{0, 1, 0, 0}, {4, 2, 3, 0}, {10, 8, 0, 0}});
    add(kSkip, {{0, 1, 0, 0}, {4, 16, 3, 0}, {10, 8, 0, 0}});
    // A loop slot past the eight counters shares the last one.
    add(kHigh, {{0, 1, 0, 9}, {2, 2, 2, 9}, {6, 8, 0, 0}});
    PxdFile f;
    f.elements.push_back(o);
    return f;
}

class PixiePlayback : public PixieRuntime {
protected:
    void SetUp() override
    {
        PixieRuntime::SetUp();
        mgr->loadResource(kRes, files.open(tools::writePxd(playbackFile())));
        mgr->createInstance(&inst, kRes, makeNameKey("7000"));
        ASSERT_TRUE(inst);
        ASSERT_NE(inst->object, nullptr);
    }
    void TearDown() override
    {
        inst = nullptr;
        PixieRuntime::TearDown();
    }
    // One update on this thread, as an owner-driven instance is stepped.
    void step()
    {
        pixieFrame();
        inst->update();
    }

    RefPtr<PixieInstance> inst;
};

struct PlaybackRun {
    const char* what;
    u16 animation;
    f32 speed;
    bool autoContinue;
    std::vector<f32> frames; // after each update
    u8 stopped, ended;       // after the last
};

TEST_F(PixiePlayback, TimelineTable)
{
    const PlaybackRun runs[] = {
        {"speed 2.5 steps 1, 1, 0.5", kPlain, 2.5f, false, {2.5f, 5.0f, 7.5f}, 0, 0},
        // The keyframe at 2 is met after the second whole step, not skipped by the half one.
        {"stop met inside a step", kStop, 2.5f, false, {2, 2, 2}, 1, 0},
        {"stop passed with auto-continue", kStop, 2.5f, true, {2.5f, 5.0f}, 0, 0},
        {"end keyframe", kStop, 8.0f, true, {8, 16, 20, 20}, 1, 1},
        // Three passes over 0..4, then on past the loop-back keyframe.
        {"loop count 3", kLoop, 1.0f, false, {1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 6}, 0, 0},
        // A fractional landing meets a loop-back keyframe again and again;
        // the skip flag moves to the frame after it once the loops are used up.
        {"loop back and skip", kSkip, 1.5f, false, {1.5f, 3, 0, 1.5f, 3, 0, 1.5f, 3, 5, 6.5f, 8, 9.5f, 10, 10}, 1,
            1},
        {"slot 9 counts in slot 7", kHigh, 1.0f, false, {1, 2, 0, 1, 2, 3}, 0, 0},
        {"speed that is not a number", kPlain, std::numeric_limits<f32>::quiet_NaN(), false, {0, 0}, 0, 0},
        {"infinite speed", kPlain, std::numeric_limits<f32>::infinity(), false, {0}, 0, 0},
        {"huge speed is cut to whole steps", kPlain, 1e12f, false, {f32(kPixieMaxStepsPerUpdate)}, 0, 0},
        {"negative speed stops at frame 0", kPlain, -4.0f, false, {0, 0}, 0, 0},
    };
    for (const PlaybackRun& r : runs) {
        inst->setAnimation(r.animation, false);
        ASSERT_NE(inst->animation, nullptr) << r.what;
        inst->speed = r.speed;
        inst->autoContinue = r.autoContinue;
        std::vector<f32> got;
        for (size_t i = 0; i < r.frames.size(); ++i) {
            step();
            got.push_back(inst->frame);
        }
        EXPECT_EQ(got, r.frames) << r.what;
        EXPECT_EQ(inst->stopped, r.stopped) << r.what;
        EXPECT_EQ(inst->ended, r.ended) << r.what;
        EXPECT_TRUE(std::isnan(r.speed) ? std::isnan(inst->speed) : inst->speed == r.speed) << r.what;
    }
}

TEST_F(PixiePlayback, ContinueOncePassesOneStopAndANewAnimationResumes)
{
    inst->setAnimation(kStop, false);
    inst->speed = 1.0f;
    step();
    step();
    step();
    EXPECT_EQ(inst->frame, 2.0f);
    EXPECT_EQ(inst->stopped, 1);
    inst->continueOnce = 1;
    step();
    EXPECT_EQ(inst->frame, 3.0f);
    EXPECT_EQ(inst->stopped, 0);
    EXPECT_EQ(inst->continueOnce, 0);

    inst->setAnimation(kStop, true);
    EXPECT_EQ(inst->frame, 3.0f);
    EXPECT_EQ(inst->stopped, 0);
}

TEST_F(PixiePlayback, PauseFreezesTheFrameButKeepsEvaluatingAndTheSpeed)
{
    inst->setAnimation(kPlain, false);
    inst->speed = 2.0f;
    step();
    inst->control = 0x10;
    for (int i = 0; i < 3; ++i) {
        step();
        EXPECT_EQ(inst->frame, 2.0f);
        EXPECT_EQ(inst->previousFrame, 2.0f);
        EXPECT_EQ(inst->updated, 1);
        ASSERT_NE(inst->nodes, nullptr); // the frame is still evaluated
        EXPECT_GE(inst->nodeCount, 1);
    }
    EXPECT_EQ(inst->speed, 2.0f);
    inst->control = 0;
    step();
    EXPECT_EQ(inst->frame, 4.0f);
}

TEST_F(PixiePlayback, FramesStayAtOrAboveZeroAndKeepFrameFoldsIntoOnePass)
{
    inst->setAnimation(kPlain, false);
    inst->setFrameF(-5.0f);
    EXPECT_EQ(inst->frame, 0.0f);
    inst->frame = -3.5f; // an owner writing the field directly
    step();
    EXPECT_EQ(inst->frame, 1.0f);
    inst->frame = std::numeric_limits<f32>::infinity();
    step();
    EXPECT_TRUE(std::isfinite(inst->frame));

    // The last keyframe of the plain timeline is at 30.
    inst->frame = 37.6f;
    inst->setAnimation(kPlain, true);
    EXPECT_EQ(inst->frame, 7.0f);
}

TEST_F(PixiePlayback, DisabledOrUnanimatedInstancesDoNotMove)
{
    inst->setAnimation(kPlain, false);
    inst->enabled = 0;
    step();
    EXPECT_EQ(inst->frame, 0.0f);
    EXPECT_EQ(inst->updated, 0);
    inst->enabled = 1;
    inst->setAnimation(99, false);
    step();
    EXPECT_EQ(inst->frame, 0.0f);
    EXPECT_EQ(inst->partCount, 0);
}

} // namespace
