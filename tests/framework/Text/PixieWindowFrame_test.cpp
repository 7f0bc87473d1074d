// The window frame on a real animation instance: the manager's choices reach
// the instance, and a closing animation that plays to its end hides it.
#include "Pixie/PixieMgrSupport.h"

#include "framework/Text/CMessageWindowMgr.h"
#include "framework/Text/CPixieWindowFrame.h"

#include <gtest/gtest.h>

namespace {

constexpr i32 kFrameResource = 7;

// Object "6110" with the frame animations of kinds 0 and 1: openings and
// closings end after 4 frames, the shown ones loop.
std::vector<u8> frameAnimationFile()
{
    using namespace tools;
    PxdFile f;
    PxdObject o;
    o.name = "6110";
    for (u16 kind : {0, 1})
        for (u16 phase : {1, 2, 3}) {
            PxdAnimation a;
            // Kind 1 gives 111 for the opening, 112 for the shown loop and 113 for the closing,
            // the ids the test expects.
            a.number = u16(100 + 10 * kind + phase);
            if (phase == 2)
                a.keyframes = {{0, 1, 0, 0}, {8, 2, 0, 0}};
            else
                a.keyframes = {{0, 0, 0, 0}, {4, 8, 0, 0}};
            a.root = pxdQuadPart("frame", 1, 16, 16);
            o.animations.push_back(a);
        }
    f.elements.push_back(o);
    f.textures.push_back(pxdTexture32("frame", 4, 4, pixietest::pattern(64, 1)));
    return writePxd(f);
}

class PixieWindowFrame : public pixietest::PixieRuntime {
protected:
    void SetUp() override
    {
        PixieRuntime::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would run on a half-built runtime.
        if (HasFatalFailure())
            return;
        mgr->loadResource(kFrameResource, files.open(frameAnimationFile()));
        RefPtr<PixieInstance> instance;
        mgr->createInstance(&instance, kFrameResource, makeNameKey("6110"));
        ASSERT_TRUE(instance);
        // Taken before the move empties the RefPtr. It owns nothing and is usable only while the
        // frame inside `windows` keeps the instance.
        raw = instance.get();
        windows = std::make_unique<CMessageWindowMgr>();
        windows->setFrameInstance(std::make_unique<CPixieWindowFrame>(std::move(instance)));
    }
    void TearDown() override
    {
        // The manager and its frame go first, so that the frame lets go of its instance before the
        // base fixture tears down the runtime.
        windows.reset();
        PixieRuntime::TearDown();
    }

    std::unique_ptr<CMessageWindowMgr> windows;
    PixieInstance* raw = nullptr;
};

} // namespace

TEST_F(PixieWindowFrame, OpensShowsAndHidesOnceItsClosingHasPlayed)
{
    EXPECT_EQ(raw->enabled, 0) << "a new frame is hidden";
    windows->frameShown = 1;
    windows->setFrameAnimation(1);
    EXPECT_EQ(raw->animationId, 111u);
    EXPECT_EQ(raw->enabled, 1);
    // Eight frames outlast the 4-frame opening, so the same call with kind 1 then moves on to the
    // loop, 112, and doesn't restart 111.
    for (int i = 0; i < 8; ++i) {
        frame();
        windows->update();
    }
    windows->setFrameAnimation(1);
    EXPECT_EQ(raw->animationId, 112u);

    // With the time set to 1, a single update is enough to start the closing.
    windows->frameTime = 1;
    windows->update();
    EXPECT_EQ(raw->animationId, 113u);
    // The closing needs 4 frames; the limit of 12 makes a frame that never hides fail the checks
    // below and not hang the test.
    for (int i = 0; i < 12 && windows->frameShown; ++i) {
        frame();
        windows->update();
    }
    EXPECT_EQ(windows->frameShown, 0);
    EXPECT_EQ(raw->enabled, 0);
}
