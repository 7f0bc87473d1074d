// The window thread: creation, the message loop and its private cursor
// messages, the platform's default procedure, failures, and tear-down.

#include "Core/App/CAppWindow.h"
#include "Core/App/PlatformGlobals.h"
#include "Core/Thread/CThread.h"
#include "Host/win32/Cursor.h"
#include "Host/win32/Display.h"
#include "Host/win32/Message.h"
#include "Host/win32/MessageBox.h"
#include "Host/win32/Window.h"
#include "Host/win32/WindowHandle.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace win32;

// Records what the procedure saw and lets the test wait for a message.
std::mutex g_mutex;
// Notified after each recorded message. The message itself is kept in g_seen, so a wake-up that
// comes before the test starts waiting is not lost.
std::condition_variable g_cv;
std::vector<UINT> g_seen;

// Records a message first and handles it second. A test woken by waitSeen therefore knows the
// message has arrived, not that defaultWndProc is done with it.
LRESULT recordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    {
        // The lock covers the push alone. The mutex is not recursive, so holding it across
        // defaultWndProc would deadlock if that call led to another message for this procedure.
        std::lock_guard<std::mutex> lock(g_mutex);
        g_seen.push_back(msg);
    }
    g_cv.notify_all();
    return defaultWndProc(hwnd, msg, wParam, lParam);
}

// The deadline only keeps a broken loop from hanging the run.
bool waitSeen(UINT msg)
{
    // The predicate runs before the first sleep, so a message recorded earlier counts at once.
    // Nothing is removed from g_seen: waiting for the same message a second time needs a clear in
    // between.
    std::unique_lock<std::mutex> lock(g_mutex);
    return g_cv.wait_for(lock, std::chrono::seconds(30), [msg] {
        for (UINT m : g_seen)
            if (m == msg)
                return true;
        return false;
    });
}

class WindowThread : public ::testing::Test {
protected:
    // The procedure is set before any create call, because WM_CREATE arrives during creation and
    // has to be recorded too.
    void SetUp() override
    {
        g_seen.clear();
        g_quitRequested = 0;
        g_appWindow = &window;
        window.windowProc = &recordingProc;
    }
    void TearDown() override
    {
        // The window goes first, while g_appWindow still points to it. Windows also refuses to
        // unregister a class that still has a window, so this must come before UnregisterClassA.
        window.destroy();
        g_appWindow = nullptr;
        g_quitRequested = 0;
        // The class outlives the thread that registered it; the next test's
        // window thread registers it again, with that test's icon.
        UnregisterClassA("PlumGraWindow", window.instance);
        // A failure that was armed but not used up would otherwise strike the next test.
        host::test::failNextWindowCreations(0);
        host::test::failNextClassRegistrations(0);
    }
    CAppWindow window{reinterpret_cast<HINSTANCE>(0x400000)};
};

TEST_F(WindowThread, CreatesAnOpenGLWindowWithTheAskedClientSize)
{
    window.x = 40;
    window.y = 30;
    // Mode 0 is the framed window, and the last argument is the icon id. The asserts read
    // window.window straight away, so create may return only once the window thread has made the
    // window or given up.
    window.create(640, 360, 0, "title", 0);
    ASSERT_NE(window.window, nullptr);
    EXPECT_NE(host::sdlWindowFromHwnd(window.window), nullptr);
    EXPECT_EQ(window.clientRect.right, 640);
    EXPECT_EQ(window.clientRect.bottom, 360);
    EXPECT_EQ(window.windowRect.left, 40);
    EXPECT_EQ(window.windowRect.top, 30);
    // The 640 pixels asked for are the client width, so the frame must make the outer rectangle
    // wider.
    EXPECT_GT(window.windowRect.right - window.windowRect.left, 640) << "a window mode frame";
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window.window, GWL_STYLE)), WS_POPUP | WS_OVERLAPPEDWINDOW);
    EXPECT_STREQ(window.title.c_str(), "title");
    EXPECT_TRUE(waitSeen(WM_CREATE));

    // The standard icon when no icon id is given, the class's own otherwise.
    WNDCLASSEXA wc{};
    ASSERT_TRUE(GetClassInfoExA(window.instance, "PlumGraWindow", &wc));
    EXPECT_TRUE(host::test::isStandardIcon(wc.hIcon));
    EXPECT_EQ(wc.style, CS_VREDRAW | CS_HREDRAW | CS_OWNDC);
}

TEST_F(WindowThread, FullScreenModesMakeAPopupWithoutFrame)
{
    // Without a frame the outer and client sizes agree, so the outer width below is exactly 800.
    // Mode 2 sets borderless and not fullscreen, and the non-zero icon id 101 must replace the
    // standard icon.
    window.create(800, 600, 2, "t", 101);
    ASSERT_NE(window.window, nullptr);
    EXPECT_EQ(window.borderless, 1);
    EXPECT_EQ(window.fullscreen, 0);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window.window, GWL_STYLE)), WS_POPUP);
    EXPECT_EQ(window.windowRect.right - window.windowRect.left, 800);
    WNDCLASSEXA wc{};
    ASSERT_TRUE(GetClassInfoExA(window.instance, "PlumGraWindow", &wc));
    EXPECT_FALSE(host::test::isStandardIcon(wc.hIcon));
}

TEST_F(WindowThread, FullScreenModesOpenAtTheOriginOfTheOutputNearTheConfiguredPosition)
{
    host::test::setDisplays({host::test::makeDisplay("\\\\.\\DISPLAY1", RECT{0, 0, 1920, 1080}, {{1920, 1080, 60}}),
        host::test::makeDisplay("\\\\.\\DISPLAY2", RECT{1920, 0, 3200, 720}, {{1280, 720, 60}})});
    struct Case {
        i32 mode, x, y, left, top;
    };
    // At 2240,180 the position lies on the second display, so the window opens at 1920,0. At
    // 5000,900 it lies on neither: the second display ends about 1800 pixels away and the first
    // about 3080, so 1920,0 is chosen again. Mode 0 opens where it was asked to.
    for (const Case& c : {Case{1, 320, 180, 0, 0}, Case{2, 320, 180, 0, 0}, Case{2, 2240, 180, 1920, 0},
             Case{1, 5000, 900, 1920, 0}, Case{0, 320, 180, 320, 180}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " at " << c.x << "," << c.y);
        // Each case uses a window object of its own with the fixture's instance handle. The
        // fixture's own window is not created in this test.
        CAppWindow one(window.instance);
        g_appWindow = &one;
        one.windowProc = &recordingProc;
        one.x = c.x;
        one.y = c.y;
        one.create(640, 360, c.mode, "t", 0);
        ASSERT_NE(one.window, nullptr);
        EXPECT_EQ(one.windowRect.left, c.left);
        EXPECT_EQ(one.windowRect.top, c.top);
        EXPECT_EQ(one.x, c.x) << "the configured position is kept";
        one.destroy();
        // TearDown unregisters once per test, but each case registers the class anew, so it has to
        // be removed inside the loop too.
        UnregisterClassA("PlumGraWindow", one.instance);
    }
    host::test::setDisplays({});
}

TEST_F(WindowThread, ClosingWithTheDefaultProcedureQuitsAndEndsTheLoop)
{
    window.windowProc = nullptr;
    window.create(320, 200, 0, "t", 0);
    ASSERT_NE(window.window, nullptr);
    PostMessageA(window.window, WM_CLOSE, 0, 0);
    // The join returns only if WM_CLOSE really ends the loop. TearDown calls destroy afterwards,
    // so destroy has to cope with a thread that was already joined.
    window.windowThread->join(); // the loop ends on its own
    EXPECT_EQ(g_quitRequested.load(), 1);
}

// The system shows the cursor while its display count is 0 or more. A message moves the count at
// least one step and on until the cursor has the wanted state: show takes -3 to 0 but 2 to 3, hide
// takes 2 to -1 but -2 to -3.
TEST_F(WindowThread, CursorMessagesSettleTheDisplayCount)
{
    struct Case {
        int before;
        UINT msg;
        int after;
    };
    const Case cases[] = {
        {-3, kMsgShowCursor, 0}, {0, kMsgShowCursor, 1}, {2, kMsgShowCursor, 3},
        {2, kMsgHideCursor, -1}, {0, kMsgHideCursor, -1}, {-2, kMsgHideCursor, -3},
    };
    window.create(320, 200, 0, "t", 0);
    ASSERT_NE(window.window, nullptr);
    for (const Case& c : cases) {
        host::test::setCursorDisplayCount(c.before);
        // Without this the WM_APP of the previous case would satisfy waitSeen at once, and the
        // count would be read too early.
        g_seen.clear();
        PostMessageA(window.window, c.msg, 0, 0);
        PostMessageA(window.window, WM_APP, 0, 0); // handled after the cursor message
        ASSERT_TRUE(waitSeen(WM_APP));
        EXPECT_EQ(host::test::cursorDisplayCount(), c.after) << c.before << " " << c.msg;
    }
}

// GetMessage reports failure as -1, which is not zero. A loop that stops only on zero would go on,
// and the join below would never return.
TEST_F(WindowThread, AFailingGetMessageLeavesTheLoop)
{
    window.create(320, 200, 0, "t", 0);
    ASSERT_NE(window.window, nullptr);
    host::test::failNextGetMessages(1);
    PostMessageA(window.window, WM_APP, 0, 0); // wakes the loop, which then fails once
    window.windowThread->join();
    host::test::failNextGetMessages(0);
}

// Getting past create is the main check here: the window thread must report back to its creator on
// failure as well, and leave the handle null.
TEST_F(WindowThread, AWindowThatCannotBeMadeDoesNotHangCreate)
{
    host::test::failNextWindowCreations(1);
    window.create(320, 200, 0, "t", 0);
    EXPECT_EQ(window.window, nullptr);
}

TEST_F(WindowThread, AFailedClassRegistrationSaysSo)
{
    std::vector<host::test::MessageBoxCall> boxes;
    host::test::setMessageBoxHandler([&boxes](const host::test::MessageBoxCall& c) {
        boxes.push_back(c);
        return IDOK;
    });
    host::test::failNextClassRegistrations(1);
    window.create(320, 200, 0, "t", 0);
    // The handler refers to the local vector, so it is removed before the vector ends, and before
    // the ASSERT below, which can leave the test early.
    host::test::setMessageBoxHandler(nullptr);
    EXPECT_EQ(window.window, nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "PROCESS_NUMBER:301\nFailed to initialize the window.");
}

TEST_F(WindowThread, FindDisplayModeExactNearestAndTies)
{
    window.create(320, 200, 0, "t", 0);
    ASSERT_NE(window.window, nullptr);
    struct Case {
        std::vector<host::DisplayMode> modes;
        bool exact;
        u32 w, h;
    };
    // The wanted size is 1280x720. In the second case 1280x768 is off by 48 lines only, while
    // 1360x768 is also off by 80 columns. In the third both widths are off by 20, so list order
    // decides. An empty list gives 0x0.
    const Case cases[] = {
        {{{1920, 1080, 60}, {1280, 720, 60}}, true, 1280, 720},
        {{{1280, 768, 60}, {1360, 768, 60}}, false, 1280, 768},
        {{{1300, 720, 60}, {1260, 720, 60}}, false, 1300, 720}, // equally near: the first listed
        {{}, false, 0, 0},
    };
    for (const Case& c : cases) {
        host::test::setDisplays({host::test::makeDisplay("\\\\.\\DISPLAY1", RECT{0, 0, 4000, 3000}, c.modes)});
        // Starting from 1 shows that the zeros expected for an empty mode list are really written.
        u32 w = 1, h = 1;
        EXPECT_EQ(window.findDisplayMode(&w, &h, 1280, 720), c.exact);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
    host::test::setDisplays({});
    // No window: nothing is written.
    CAppWindow none(nullptr);
    u32 w = 7, h = 7;
    EXPECT_FALSE(none.findDisplayMode(&w, &h, 1280, 720));
    EXPECT_EQ(w, 7u);
}

} // namespace
