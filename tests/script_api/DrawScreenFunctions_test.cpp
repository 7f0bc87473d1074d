/*
 * Checks the script calls that steer the screen fade, the screen switches, the window frame and
 * the loading of animation files, by running short scripts and then reading the state they
 * changed. The fade and switch calls write to the view behind g_screenView, so a ScreenViewScope
 * must exist before such a script runs, and the test then advances a fade itself with stepFade.
 * Loading is spread over frames: one script requests, frames run until the file is loaded or has
 * failed, and a later script polls.
 */
#include "ScriptApiRows.h"

#include "framework/Data/Language.h"
#include "framework/Screen/CScreenView.h"
#include "world/support/AnimationObjects.h"

#include <gtest/gtest.h>

#include <memory>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiHarness;
using scriptapitest::ScriptApiWorld;

namespace {

u8 alphaOf(u32 colour) { return u8(colour >> 24); }

// The screen view the scenes draw through, for the rows' lifetime.
class ScreenViewScope {
public:
    // The global points into this object, so the destructor clears it. Copying is deleted because
    // a dying copy would clear the pointer while the first object was still in use.
    ScreenViewScope() { g_screenView = &view; }
    ~ScreenViewScope() { g_screenView = nullptr; }
    ScreenViewScope(const ScreenViewScope&) = delete;
    ScreenViewScope& operator=(const ScreenViewScope&) = delete;
    CScreenView view;
};

TEST(DrawScreenFunctions, AFadeTakesTheLowBytesJumpsAtOnceOrRunsItsFramesFromTheLastTarget)
{
    ScriptApiHarness world;
    ScreenViewScope screen;
    CScreenView& v = screen.view;
    // Alpha sits in the top byte and red in the lowest, so red 256 is cut to 0 and green 257 to 1,
    // which packs to 0xFF000100.
    world.run("VwDrawSetFade(256, 257, 0, 255, 0)");
    EXPECT_EQ(v.fadeColour, 0xFF000100u) << "256 is 0, 257 is 1";
    EXPECT_EQ(v.fadeFrames, 0);

    world.run("VwDrawSetFade(0, 0, 0, 0, 30)");
    EXPECT_EQ(alphaOf(v.fadeColour), 255) << "the colour holds until the fade steps";
    // Thirty frames mean exactly thirty steps: alpha stays above 0 through step 29 and reaches 0
    // on step 30.
    for (int frame = 1; frame < 30; ++frame) {
        v.stepFade();
        ASSERT_GT(alphaOf(v.fadeColour), 0) << "frame " << frame;
    }
    v.stepFade();
    EXPECT_EQ(alphaOf(v.fadeColour), 0) << "sixty-hertz frames, not scaled";
    EXPECT_EQ(v.fadeFrames, 0);

    // A fade to black half run, then a fade to red: red starts from where
    // the black one started, not from the grey on screen.
    world.run("VwDrawSetFade(0, 0, 0, 255, 60)");
    for (int frame = 0; frame < 30; ++frame)
        v.stepFade();
    ASSERT_NEAR(alphaOf(v.fadeColour), 127, 1);
    world.run("VwDrawSetFade(255, 0, 0, 255, 60)");
    // One step of sixty from alpha 0 gives about 255 / 60, or 4, within the limit of 5. Starting
    // from the 127 on screen would give about 129.
    v.stepFade();
    EXPECT_LE(alphaOf(v.fadeColour), 5);
    EXPECT_EQ(v.fadeTargetColour, 0xFF0000FFu);
}

TEST(DrawScreenFunctions, TheSwitchesReadTheirFlagsTheirOwnWay)
{
    struct Case {
        const char* call;
        u8 effects, monochrome;
        u32 mode;
        f32 depth;
    };
    // A row states all four fields, so a call that disturbed a neighbouring field would fail too.
    // A fresh view has effects on and the others at 0.
    for (const Case& c : {
             Case{"VwDrawSetScreenEffect(0.5)", 1, 0, 0, 0.f}, // tested as a number
             Case{"VwDrawSetScreenEffect(0)", 0, 0, 0, 0.f},
             Case{"VwDrawSetMonochroMode(0.5)", 1, 0, 0, 0.f}, // truncated first
             Case{"VwDrawSetMonochroMode(2)", 1, 1, 0, 0.f},
             Case{"VwDrawSetFadeMode(2)", 1, 0, 2, 0.f},
             Case{"VwDrawSetFadeOffset(0.25)", 1, 0, 0, 0.25f},
         }) {
        SCOPED_TRACE(c.call);
        ScriptApiHarness world;
        ScreenViewScope screen;
        world.run(c.call);
        EXPECT_EQ(screen.view.screenEffects, c.effects);
        EXPECT_EQ(screen.view.monochrome, c.monochrome);
        EXPECT_EQ(screen.view.fadeMode, c.mode);
        EXPECT_EQ(screen.view.fadeDepth, c.depth);
    }
    ScriptApiHarness world;
    g_language = 1;
    // The position call stands last so that Lua keeps both its values after the language.
    const std::vector<Report>& reports = world.run("TestReport(VwDrawGetLanguage(), VwDrawGetCenterScreenPos())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(1), num(480), num(272)});
}

// A window frame that records the animations it is given.
class RecordingFrame : public CWindowFrameAnimation {
public:
    explicit RecordingFrame(i32 start) : animation(start) {}
    i32 currentAnimation() const override { return animation; }
    void setAnimation(i32 number) override { animation = number; }
    bool finished() const override { return false; }
    void setVisible(bool) override {}
    void draw(CDrawContext*) override {}
    i32 animation;
};

TEST(DrawScreenFunctions, TheWindowViewShowsTheFrameOrPlaysTheClosingAnimationOfItsStyle)
{
    struct Case {
        const char* call;
        i32 start;
        i32 after;
        u8 shown;
    };
    // The closing animation keeps the tens of the current number and ends in 3: 121 gives 123, 110
    // gives 113 and 0 gives 3. The argument is truncated, so 0.5 closes like 0, and -1 closes as
    // well. The frame still counts as shown while it closes.
    for (const Case& c : {Case{"VwDrawSetWindowView(0)", 121, 123, 1}, Case{"VwDrawSetWindowView(-1)", 0, 3, 1},
                          Case{"VwDrawSetWindowView(0.5)", 110, 113, 1},
                          // Showing a closing frame leaves it closing.
                          Case{"VwDrawSetWindowView(1)", 133, 133, 1}}) {
        SCOPED_TRACE(c.call);
        ScriptApiHarness world;
        auto frame = std::make_unique<RecordingFrame>(c.start);
        // Taken before the move, since the manager owns the frame afterwards; the pointer is good
        // for as long as the manager keeps it.
        RecordingFrame* recorded = frame.get();
        world.windows().frame = std::move(frame);
        world.windows().frameShown = 1;
        world.run(c.call);
        EXPECT_EQ(recorded->animation, c.after);
        EXPECT_EQ(world.windows().frameShown, c.shown);
    }
    ScriptApiHarness world;
    world.windows().frame.reset();
    // With no frame there is no closing animation to play, and the 0 does not clear the flag that
    // the 1 has set.
    world.run("VwDrawSetWindowView(1)\nVwDrawSetWindowView(0)");
    EXPECT_EQ(world.windows().frameShown, 1) << "without a frame only the flag is set";
    world.run("VwDrawPutTextSimpleCenter(0, 100, 0, -1, 1, 'a')");
    ASSERT_EQ(world.windows().textWindows.size(), 1u);
    world.run("VwDrawClear()");
    EXPECT_TRUE(world.windows().textWindows.empty());
}

TEST(DrawScreenFunctions, AnimationFilesAreNamedByRangeAndPolledUntilLoadedOrMissing)
{
    ScriptApiWorld world;
    world.writeData("ch6050.pxd", worldtest::animationObjects({"6050"}, {0}));
    // The script does not yield, so the file is still loading throughout. A poll gives -1 before
    // the request and 0 after it; a first load gives 0 and a repeated one 1.
    const std::vector<Report>& first = world.run("TestReport(VwDrawIsLoadPixie(6050))\n"
                                                 "TestReport(VwDrawLoadPixie(6050), VwDrawIsLoadPixie(6050))\n"
                                                 "TestReport(VwDrawLoadPixie(1500), VwDrawLoadPixie(10000))\n"
                                                 "TestReport(VwDrawLoadPixie(6050))");
    ASSERT_EQ(first.size(), 4u);
    expectReport(first[0], {num(-1)});
    expectReport(first[1], {num(0), num(0)});
    expectReport(first[2], {num(0), num(0)});
    expectReport(first[3], {num(1)});
    struct Name {
        const char* file;
        u8 compressed;
    };
    // The number picks the name: 1500 becomes a compressed .lzs file without a prefix, while 6050
    // and 10000 get the ch prefix and .pxd.
    for (const Name& n : {Name{"1500.lzs", 1}, Name{"ch6050.pxd", 0}, Name{"ch10000.pxd", 0}}) {
        SCOPED_TRACE(n.file);
        CResourceFile* file = g_resourceMgr->find(n.file);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->compressed, n.compressed);
    }
    EXPECT_EQ(g_resourceMgr->find("ch1500.pxd"), nullptr);
    // The request's count, the is-load poll's and the second load's.
    EXPECT_EQ(g_resourceMgr->find("ch6050.pxd")->refs, 3);

    ASSERT_TRUE(world.framesUntil([] {
        CResourceFile* f = g_resourceMgr->find("ch6050.pxd");
        return f && f->loaded;
    }));
    // The test writes no ch10000.pxd, so this load has to end in failure.
    ASSERT_TRUE(world.framesUntil([] {
        CResourceFile* f = g_resourceMgr->find("ch10000.pxd");
        return f && f->failed();
    }));
    const i32 refs = g_resourceMgr->find("ch10000.pxd")->refs;
    // Here -1 means that the load failed, where the first script got it for a file not yet
    // requested.
    const std::vector<Report>& later = world.run("TestReport(VwDrawIsLoadPixie(6050), VwDrawIsLoadPixie(10000))");
    ASSERT_EQ(later.size(), 1u);
    expectReport(later[0], {num(1), num(-1)});
    EXPECT_EQ(g_resourceMgr->find("ch10000.pxd")->refs, refs) << "a failed file takes no count";
}

} // namespace
