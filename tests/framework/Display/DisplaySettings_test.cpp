/*
 * Checks how the display settings fit a 16:9 picture into a window, collect the sizes a monitor
 * offers and carry out requests for another window mode. Most tests fill in a fresh settings
 * object, call one step and read its fields back. Hooks stand in for the graphics manager and the
 * mouse, and a fake display list for the monitor. A request is stored by setRequest() and takes
 * effect in applyModeRequest().
 */
#include "framework/Display/DisplaySettings.h"
#include "../App/FrameTestSupport.h"
#include "Host/win32/Display.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(DisplaySettingsLetterbox, FitsSixteenByNineIntoTheClientArea)
{
    struct Case {
        i32 w, h;
        i32 vx, vy, vw, vh;
    };
    // The side that is too long gets bars and fractions are dropped: 1000 wide allows 1000 * 9 /
    // 16 = 562 lines, leaving (1000 - 562) / 2 = 219 above. At 2000x1000 the width is 1777 and the
    // left bar 111.
    const Case cases[] = {
        {1000, 1000, 0, 219, 1000, 562},
        {2000, 1000, 111, 0, 1777, 1000},
        {1280, 720, 0, 0, 1280, 720},
    };
    for (const Case& c : cases) {
        DisplaySettings ds;
        ds.clientWidth = c.w;
        ds.clientHeight = c.h;
        ds.updateLetterbox();
        EXPECT_EQ(ds.viewportX.load(), c.vx) << c.w << "x" << c.h;
        EXPECT_EQ(ds.viewportY.load(), c.vy) << c.w << "x" << c.h;
        EXPECT_EQ(ds.viewportWidth.load(), c.vw) << c.w << "x" << c.h;
        EXPECT_EQ(ds.viewportHeight.load(), c.vh) << c.w << "x" << c.h;
    }
}

TEST(DisplaySettingsLetterbox, BorderlessUsesTheBackBufferAndScalesTheMouseViewportToTheWindow)
{
    vwtest::ScopedHooks hooks;
    // Static, so that the hook lambda can write to it without a capture.
    static i32 got[4];
    g_systemHooks.graphicsWindowSize = [](i32* w, i32* h) {
        *w = 2000;
        *h = 2000;
    };
    g_systemHooks.mouseSetViewport = [](i32 x, i32 y, i32 w, i32 h) {
        got[0] = x;
        got[1] = y;
        got[2] = w;
        got[3] = h;
    };
    DisplaySettings ds;
    ds.windowMode = 2;
    ds.clientWidth = 3000; // the monitor; not what the letterbox uses
    ds.fullWidth = 1000;
    ds.fullHeight = 1000;
    ds.updateLetterbox();
    EXPECT_EQ(ds.viewportY.load(), 219);
    EXPECT_EQ(ds.viewportHeight.load(), 562);
    // The window is 2000 wide and the buffer 1000, so mouse values double: the top bar of 219
    // becomes 438, and 2000 - 2 * 438 = 1124 lines remain.
    EXPECT_EQ(std::vector<i32>(got, got + 4), (std::vector<i32>{0, 438, 2000, 2000 - 876}));
}

TEST(DisplaySettingsModes, KeepsTheLastThirtyDistinctSizesSorted)
{
    // 40 distinct sizes in falling order, each listed twice (two refresh rates).
    std::vector<host::DisplayMode> modes;
    // Widths fall from 2000 to 1610 in steps of 10. The second refresh rate of a size must not add
    // another entry.
    for (int i = 0; i < 40; ++i) {
        modes.push_back({2000 - i * 10, 1000 + (i % 3), 60});
        modes.push_back({2000 - i * 10, 1000 + (i % 3), 75});
    }
    host::test::setDisplays({host::test::makeDisplay("\\\\.\\DISPLAY1", win32::RECT{0, 0, 2000, 1100}, modes)});
    DisplaySettings ds;
    ds.enumDisplayModes("\\\\.\\DISPLAY1");
    host::test::setDisplays({});
    ASSERT_EQ(ds.modeCount, 30);
    // The first ten found (2000 .. 1910) were dropped; the rest ascend.
    for (int i = 0; i < 30; ++i) {
        // Turns a place in the ascending list into the order of discovery: entry 0 is the last
        // size found, number 39 with width 1610, and entry 29 is number 10 with width 1900.
        int found = 39 - i;
        EXPECT_EQ(ds.modes[i].width, 2000 - found * 10);
        EXPECT_EQ(ds.modes[i].height, 1000 + (found % 3));
    }
    ds.freeModes();
}

TEST(DisplaySettingsModes, SortsByWidthThenHeightAndListsNothingForAnUnknownDevice)
{
    host::test::setDisplays({host::test::makeDisplay("\\\\.\\DISPLAY1", win32::RECT{0, 0, 1920, 1080},
        {{1280, 768, 60}, {1280, 720, 60}, {800, 600, 60}})});
    DisplaySettings ds;
    ds.enumDisplayModes(nullptr);
    ASSERT_EQ(ds.modeCount, 3);
    EXPECT_EQ(ds.modes[0].width, 800);
    EXPECT_EQ(ds.modes[1].height, 720);
    EXPECT_EQ(ds.modes[2].height, 768);
    // Listing again drops the previous result even when the device is unknown, so no old sizes
    // remain.
    ds.enumDisplayModes("\\\\.\\DISPLAY9");
    EXPECT_EQ(ds.modeCount, 0);
    EXPECT_EQ(ds.modes, nullptr);
    host::test::setDisplays({});
}

// A full screen that the window system does not grant: the graphics manager's
// buffers stay at the window's size, and the letterbox is fitted to that size,
// so the whole scene shows.
TEST(DisplaySettingsRequests, FullScreenLetterboxesIntoTheSizeTheWindowReallyHas)
{
    vwtest::ScopedHooks hooks;
    static i32 keptW = 0, keptH = 0;
    g_systemHooks.changeResolution = [](i32, i32, bool) {};
    g_systemHooks.graphicsWindowSize = [](i32* w, i32* h) {
        *w = keptW;
        *h = keptH;
    };
    struct Case {
        i32 keptW, keptH;
        i32 clientW, clientH, vx, vy, vw, vh;
    };
    // The request is for 1920x1080 each time, but the hook reports the size really kept. At
    // 1024x768 the picture is 1024 * 9 / 16 = 576 high, with (768 - 576) / 2 = 96 above it.
    for (const Case& c : {Case{1920, 1080, 1920, 1080, 0, 0, 1920, 1080}, Case{1280, 720, 1280, 720, 0, 0, 1280, 720},
             Case{1024, 768, 1024, 768, 0, 96, 1024, 576}}) {
        SCOPED_TRACE(c.keptW);
        keptW = c.keptW;
        keptH = c.keptH;
        DisplaySettings ds;
        ds.setRequest(1, 1920, 1080);
        ds.applyModeRequest();
        EXPECT_EQ(ds.windowMode.load(), 1);
        EXPECT_EQ((std::vector<i32>{ds.clientWidth, ds.clientHeight}), (std::vector<i32>{c.clientW, c.clientH}));
        EXPECT_EQ((std::vector<i32>{ds.viewportX, ds.viewportY, ds.viewportWidth, ds.viewportHeight}),
            (std::vector<i32>{c.vx, c.vy, c.vw, c.vh}));
    }
}

TEST(DisplaySettingsRequests, ARequestOutsideTheModesIsDroppedAndNothingSwitchesToAnEmptySize)
{
    vwtest::ScopedHooks hooks;
    static int changes = 0;
    // The static keeps its value if the test is repeated in one process, so it is set back here.
    changes = 0;
    g_systemHooks.changeResolution = [](i32 w, i32 h, bool) {
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        ++changes;
    };
    DisplaySettings ds;
    ds.setRequest(3, 800, 600);
    ds.applyModeRequest();
    EXPECT_EQ(changes, 0);
    // Mode -1 means that nothing is pending: the refused request is cleared and not tried again on
    // the next call.
    EXPECT_EQ(ds.pendingRequest().mode, -1);

    // Alt+Enter asks for the current size, and nothing is remembered yet and
    // no window exists: the current client size stands.
    ds.lastClientWidth = 0;
    ds.lastClientHeight = 0;
    ds.setRequest(1, -1, -1);
    ds.applyModeRequest();
    EXPECT_EQ(ds.windowMode.load(), 1);
    // 1280x720 is the size a fresh settings object starts with, since this test never sets one.
    EXPECT_EQ(ds.clientWidth.load(), 1280);
    EXPECT_EQ(ds.clientHeight.load(), 720);
    EXPECT_EQ(ds.sizing.load(), 0);
}

} // namespace
