/*
 * Feeds CMouseState a faked cursor position and hand-set button bytes, and checks the logical
 * position, the button events, the menu button's hit test and the hiding of an idle cursor. The
 * fixture resets the shared globals and sets a letterboxed viewport. Its frame helper places the
 * cursor, fills g_mouse and calls update, so results are read after it. State carries over between
 * the frames of one test.
 */
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/CursorClientPos.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CMouseState.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "framework/Trophy/OverlayWatcherReset.h"
#include "Host/win32/InputMetrics.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace mouseevent;

class MouseState : public ::testing::Test {
protected:
    void SetUp() override
    {
        // g_mouse is global: a button byte left at 0x80 by another test would keep the first press
        // from triggering.
        std::memset(&g_mouse, 0, sizeof(g_mouse));
        getDisplaySettings().active = 1;
        getDisplaySettings().windowMode = 0;
        host::test::setCursorClientPos(0, 0);
        mouse = CMouseState{};
        // A 1280x800 client: the 16:9 picture is 1280x720 with 40 pixels above.
        mouse.setViewport(0, 40, 1280, 720);
        mouse.start(0, 40);
    }
    void TearDown() override
    {
        host::test::clearCursorClientPos();
        host::test::setMouseButtonsSwapped(false);
        vwtest::deleteOverlayWatcher();
    }
    // One frame with the cursor at the client position and these button bytes.
    void frame(i32 cx, i32 cy, u8 left = 0, u8 right = 0)
    {
        host::test::setCursorClientPos(cx, cy);
        // The trigger bit marks the change from up to down, so it has to be worked out before
        // button is overwritten: 0x80 after 0 gives 0x80, and 0x80 after 0x80 gives 0.
        g_mouse.buttonTriggered[0] = (left & ~g_mouse.button[0]) & 0x80;
        g_mouse.buttonTriggered[1] = (right & ~g_mouse.button[1]) & 0x80;
        g_mouse.button[0] = left;
        g_mouse.button[1] = right;
        mouse.update();
    }

    CMouseState mouse;
};

TEST_F(MouseState, TheCursorMapsThroughTheLetterboxToTheLogicalScreen)
{
    struct Case {
        i32 cx, cy;
        i32 x, y;
    };
    // The 40-pixel bar comes off y before scaling: (640, 400) gives 640 * 960 / 1280 = 480 and 360
    // * 544 / 720 = 272. Fractions are cut, so 1279 gives 959.
    const Case cases[] = {
        {0, 40, 0, 0},
        {640, 400, 480, 272},
        {1280, 760, 960, 544}, // the far edges map just outside the logical screen
        {1279, 759, 959, 543},
    };
    for (const Case& c : cases) {
        frame(c.cx, c.cy);
        EXPECT_EQ(mouse.getX(), c.x) << c.cx;
        EXPECT_EQ(mouse.getY(), c.y) << c.cy;
    }
    // Outside the picture the last position stays.
    frame(640, 10);
    // Client y 10 is above the picture's top at 40, so 543 is left over from the last case.
    EXPECT_EQ(mouse.getY(), 543);
    EXPECT_FALSE(mouse.moved);
}

TEST_F(MouseState, ButtonsBecomeEventsWithTheSystemSwapAndAReleaseForOneFrame)
{
    struct Case {
        bool swapped;
        u8 left, right;
        u32 events;
    };
    // The rows are consecutive frames: the second expects no press because the first already holds
    // the button, and the third needs that hold to report a release.
    const Case cases[] = {
        {false, 0x80, 0, kPrimaryPressed | kPrimaryHeld},
        {false, 0x80, 0, kPrimaryHeld},
        {false, 0, 0, kPrimaryReleased},
        {false, 0, 0, 0},
        {true, 0, 0x80, kPrimaryPressed | kPrimaryHeld},
        {true, 0, 0, kPrimaryReleased},
        {true, 0x80, 0, kSecondaryPressed | kSecondaryHeld},
        {true, 0, 0, kSecondaryReleased},
    };
    for (const Case& c : cases) {
        host::test::setMouseButtonsSwapped(c.swapped);
        frame(100, 100, c.left, c.right);
        EXPECT_EQ(mouse.events, c.events) << c.swapped << " " << int(c.left) << " " << int(c.right);
    }
}

TEST_F(MouseState, ClicksOnTheMenuButtonCountOnItsEdgesOnly)
{
    // Client positions of logical (840, 432), (900, 492) and (901, 453).
    struct Case {
        i32 cx, cy;
        bool hit;
    };
    // The far edges belong to the button: logical x 900 still hits, and 901 misses although its y
    // is inside.
    const Case cases[] = {{1120, 612, true}, {1200, 692, true}, {1202, 640, false}};
    for (const Case& c : cases) {
        frame(c.cx, c.cy);
        frame(c.cx, c.cy, 0x80);
        EXPECT_EQ(mouse.isClickOnMenuButton(), c.hit) << mouse.getX() << "," << mouse.getY();
        frame(c.cx, c.cy);
        // The cursor is still on the button here, so position without a fresh press is no click.
        EXPECT_FALSE(mouse.isClickOnMenuButton());
    }
}

TEST_F(MouseState, TheOverlayHidesThePositionAndTheEvents)
{
    createOverlayWatcher();
    g_trophyMgr->overlayActive = 1;
    frame(100, 100, 0x80);
    EXPECT_EQ(mouse.getX(), -1);
    EXPECT_EQ(mouse.getY(), -1);
    EXPECT_EQ(mouse.events, 0u);
    g_trophyMgr->overlayActive = 0;
}

TEST_F(MouseState, InFullScreenModesTheCursorHidesAfterIdleFramesAndReturnsOnMovement)
{
    for (i32 mode : {0, 1, 2}) {
        // SetUp gives each mode a new CMouseState with no idle frames counted. It also sets
        // windowMode to 0, so the mode has to be set after it.
        SetUp();
        getDisplaySettings().windowMode = mode;
        frame(200, 200); // a move: shown, counting starts afresh
        // After the move, 181 idle frames leave the cursor shown, and in modes 1 and 2 the 182nd
        // hides it.
        for (int idle = 1; idle <= 181; ++idle)
            frame(200, 200);
        EXPECT_EQ(mouse.cursorVisible, 1) << "mode " << mode;
        frame(200, 200);
        EXPECT_EQ(mouse.cursorVisible, mode == 0 ? 1 : 0) << "mode " << mode;
        for (int idle = 0; idle < 400; ++idle)
            frame(200, 200);
        EXPECT_EQ(mouse.cursorVisible, mode == 0 ? 1 : 0) << "mode " << mode;
        frame(201, 200);
        EXPECT_EQ(mouse.cursorVisible, 1) << "mode " << mode;
    }
}

} // namespace
