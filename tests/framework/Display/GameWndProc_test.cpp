/*
 * Drives GameWndProc directly with window messages and a null window handle, then reads the flags
 * and requests it leaves in the shared DisplaySettings. The fixture swaps the system hooks and the
 * message box for versions that work on the globals below, so no real window or user is needed.
 * SetUp puts most of that state back before each test, but g_answer, the active flag and the
 * client size keep what the last test left.
 */
#include "framework/Display/GameWndProc.h"
#include "framework/Display/DisplaySettings.h"
#include "../App/FrameTestSupport.h"
#include "Host/win32/Message.h"
#include "Host/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace win32;

u8 g_focus = 1;
u8 g_language = 0;
std::vector<host::test::MessageBoxCall> g_boxes;
int g_answer = IDNO;

class WndProc : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_focus = 1;
        g_language = 0;
        g_boxes.clear();
        g_systemHooks.inputFocus = [] { return g_focus; };
        g_systemHooks.setInputFocus = [](u8 f) { g_focus = f; };
        g_systemHooks.gameLanguage = [] { return g_language; };
        host::test::setMessageBoxHandler([](const host::test::MessageBoxCall& call) {
            g_boxes.push_back(call);
            // The dialog runs with the game's input held back.
            EXPECT_EQ(g_focus, 0);
            return g_answer;
        });
        ds.quit = 0;
        ds.windowMode = 0;
        ds.sizing = 0;
        // Taking a request also empties it, so one left by an earlier test cannot show up as
        // pending here. The returned value is dropped on purpose.
        ds.takeRequest();
    }
    // The handler expects g_focus to be 0 whenever it runs, so it must not stay installed for
    // tests outside this fixture.
    void TearDown() override { host::test::setMessageBoxHandler(nullptr); }

    vwtest::ScopedHooks hooks;
    DisplaySettings& ds = getDisplaySettings();
};

TEST_F(WndProc, CloseInAWindowAsksAndOnlyYesQuits)
{
    struct Case {
        int answer;
        u8 language;
        u8 quit;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {IDYES, 0, 1, "Do you want to exit the game?", "Quit"},
        {IDNO, 0, 0, "Do you want to exit the game?", "Quit"},
        {IDYES, 1, 1, "ゲームを終了しますか？", "終了確認"},
    };
    for (const Case& c : cases) {
        ds.quit = 0;
        g_boxes.clear();
        // The handler and the language hook read these globals while the message is being handled,
        // so both must be set before the call.
        g_answer = c.answer;
        g_language = c.language;
        EXPECT_EQ(GameWndProc(nullptr, WM_CLOSE, 0, 0), 0);
        ASSERT_EQ(g_boxes.size(), 1u);
        EXPECT_EQ(g_boxes[0].text, c.text);
        EXPECT_EQ(g_boxes[0].caption, c.caption);
        EXPECT_EQ(g_boxes[0].type, MB_YESNO | MB_ICONINFORMATION | MB_TOPMOST);
        EXPECT_EQ(ds.quit.load(), c.quit);
        EXPECT_EQ(g_focus, 1) << "focus restored after the dialog";
    }
}

TEST_F(WndProc, QuitsWithoutADialog)
{
    struct Case {
        const char* name;
        i32 mode;
        UINT msg;
        WPARAM wParam;
    };
    const Case cases[] = {
        {"close in exclusive full screen", 1, WM_CLOSE, 0},
        {"Alt+F4 in a window", 0, WM_SYSKEYDOWN, VK_F4},
        {"Alt+F4 in full screen", 1, WM_SYSKEYDOWN, VK_F4},
        {"Alt+F4 borderless", 2, WM_SYSKEYDOWN, VK_F4},
        {"the window's destruction", 0, WM_DESTROY, 0},
    };
    for (const Case& c : cases) {
        ds.quit = 0;
        ds.windowMode = c.mode;
        EXPECT_EQ(GameWndProc(nullptr, c.msg, c.wParam, 0), 0) << c.name;
        EXPECT_EQ(ds.quit.load(), 1) << c.name;
    }
    // Only SetUp clears the list, so this one check covers all five messages.
    EXPECT_TRUE(g_boxes.empty());
}

TEST_F(WndProc, AltEnterTogglesBetweenWindowAndFullScreenAtTheCurrentSize)
{
    for (i32 mode : {0, 2, 1}) {
        ds.windowMode = mode;
        GameWndProc(nullptr, WM_SYSKEYDOWN, VK_RETURN, 0);
        DisplaySettings::Request r = ds.takeRequest();
        // Full screen (1) goes back to a window (0), while a window (0) and borderless (2) both go
        // to 1. A width and height of -1 keep the current size.
        EXPECT_EQ(r.mode, mode == 1 ? 0 : 1);
        EXPECT_EQ(r.width, -1);
        EXPECT_EQ(r.height, -1);
    }
    // Other system keys do nothing.
    GameWndProc(nullptr, WM_SYSKEYDOWN, 'A', 0);
    EXPECT_EQ(ds.pendingRequest().mode, -1);
    EXPECT_EQ(ds.quit.load(), 0);
}

TEST_F(WndProc, ActivationAndSizingSetTheFlags)
{
    struct Case {
        UINT msg;
        WPARAM wParam;
        u8 active;
    };
    // The low word holds the activation state and the high word the minimised flag, so
    // MAKEWPARAM(WA_ACTIVE, 1) is 0x10001 and counts as inactive. The rows share one set of flags
    // and run in order.
    const Case cases[] = {
        {WM_ACTIVATE, WA_INACTIVE, 0},
        {WM_ACTIVATE, WA_ACTIVE, 1},
        {WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0}, // minimised
        {WM_SIZING, 0, 0},
        {WM_ACTIVATE, 2, 1},
    };
    for (const Case& c : cases) {
        GameWndProc(nullptr, c.msg, c.wParam, 0);
        EXPECT_EQ(ds.active.load(), c.active) << c.msg << " " << c.wParam;
        EXPECT_EQ(g_focus, c.active) << c.msg << " " << c.wParam;
    }
}

TEST_F(WndProc, ADragThatKeepsTheSizeMakesNoRequest)
{
    ds.clientWidth = 1280;
    ds.clientHeight = 720;
    GameWndProc(nullptr, WM_ENTERSIZEMOVE, 0, 0);
    EXPECT_EQ(ds.sizing.load(), 1);
    EXPECT_EQ(ds.active.load(), 0);
    GameWndProc(nullptr, WM_SIZE, 0, 0); // ignored during the drag
    GameWndProc(nullptr, WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(ds.sizing.load(), 0);
    EXPECT_EQ(ds.active.load(), 1);
    EXPECT_EQ(ds.pendingRequest().mode, -1);
}

} // namespace
