/*
 * Checks when a frame waits for the tick, how much time debt it carries over and when the next
 * draw is skipped. Time is simulated: the scene's update moves the clock by the frame's cost, and
 * the wait hook moves it on to the tick. Both reach the fixture's clock through a global pointer,
 * which is valid only between SetUp and TearDown.
 */
#include "framework/App/CGameApp.h"
#include "FrameTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

vwtest::AlignedManualClock* g_clock = nullptr;
int g_waits = 0;
// Not reset by the fixture, so a test that expects a wait sets it first.
std::int64_t g_tickAfterMs = 0; // how far the clock moves while waiting for the tick

void waitForTick()
{
    ++g_waits;
    g_clock->advanceMs(g_tickAfterMs);
}

// A scene whose frame takes a given time and which counts its draws.
class TimedScene : public CAppTask {
public:
    std::int64_t frameMs = 0;
    int draws = 0;
    int skipped = 0;
    void update() override { g_clock->advanceMs(frameMs); }
    void draw() override { ++draws; }
    void drawSkipped() override { ++skipped; }
};

class FramePacing : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_clock = &clock;
        g_waits = 0;
        g_systemHooks.waitVBlank = &waitForTick;
        app.current = scene;
    }
    void TearDown() override { g_clock = nullptr; }

    vwtest::ScopedHooks hooks;
    vwtest::AlignedManualClock clock;
    CGameApp app;
    TimedScene* scene = new TimedScene(); // owned by app
};

TEST_F(FramePacing, SingleFrameFromNoDebt)
{
    struct Case {
        std::int64_t frameMs;
        std::int64_t tickAfterMs;
        int waits;
        f32 debt;
        u8 skipNext;
    };
    const Case cases[] = {
        // Early: waits for the tick, and the debt is the time after the wait minus the budget.
        {5, 12, 1, 17.0f - CGameApp::kFrameBudgetMs, 0},
        // The tick came early: the debt goes negative (time in hand).
        {5, 3, 1, 8.0f - CGameApp::kFrameBudgetMs, 0},
        {20, 0, 0, 20.0f - CGameApp::kFrameBudgetMs, 0},
        {40, 0, 0, 40.0f - CGameApp::kFrameBudgetMs, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frameMs);
        // The cases share one app, so the debt and skip state of the previous case must go before
        // the next frame.
        app.timeDebt = 0.0f;
        app.skipsInARow = 0;
        app.skipDraw = 0;
        g_waits = 0;
        scene->frameMs = c.frameMs;
        g_tickAfterMs = c.tickAfterMs;
        app.runFrame();
        EXPECT_EQ(g_waits, c.waits);
        EXPECT_NEAR(app.timeDebt, c.debt, 1e-4);
        EXPECT_EQ(app.skipDraw, c.skipNext);
    }
}

TEST_F(FramePacing, EarlyFrameDropsEarlierDebtAfterWaiting)
{
    // With the old debt kept the result would be 21 minus the budget; 5 ms of frame and 12 ms of
    // waiting leave 17.
    app.timeDebt = 4.0f;
    scene->frameMs = 5;
    g_tickAfterMs = 12;
    app.runFrame();
    EXPECT_EQ(g_waits, 1);
    EXPECT_NEAR(app.timeDebt, 17.0f - CGameApp::kFrameBudgetMs, 1e-4);
}

TEST_F(FramePacing, EarlyFrameWithDebtSkipsTheWait)
{
    // 15 ms owed plus a 5 ms frame make 20, so there is no time left to wait and the old debt
    // stays in the sum.
    app.timeDebt = 15.0f;
    scene->frameMs = 5;
    app.runFrame();
    EXPECT_EQ(g_waits, 0);
    EXPECT_NEAR(app.timeDebt, 20.0f - CGameApp::kFrameBudgetMs, 1e-4);
}

TEST_F(FramePacing, SlowFramesSkipAtMostFourDrawsThenForgiveTheDebt)
{
    // Frame 0 draws and runs late, so frames 1 to 4 skip; frame 4 clears the debt and frame 5
    // draws again. Eleven frames hold two such rounds, hence eight skips, and the first draw of a
    // third.
    scene->frameMs = 40;
    std::vector<char> drawn;
    for (int i = 0; i < 11; ++i) {
        int before = scene->draws;
        app.runFrame();
        drawn.push_back(scene->draws > before ? 'D' : 's');
        if (i == 4) {
            EXPECT_EQ(app.timeDebt, 0.0f) << "the fifth late frame clears the debt";
        }
    }
    EXPECT_EQ(std::string(drawn.begin(), drawn.end()), "DssssDssssD");
    EXPECT_EQ(scene->skipped, 8);
}

TEST_F(FramePacing, AppliesWithoutAScene)
{
    // The fixture's scene is deleted here, and the pointer is nulled so that the app does not
    // delete it again; the fixture's own pointer must not be used afterwards.
    delete app.current;
    app.current = nullptr;
    g_tickAfterMs = 16;
    app.runFrame();
    EXPECT_EQ(g_waits, 1);
}

} // namespace
