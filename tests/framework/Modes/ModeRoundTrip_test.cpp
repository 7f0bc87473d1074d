// Window-mode changes on a real SDL window, the way the frame applies them:
// the display settings' request goes through the graphics manager's mode
// operations, and the window thread carries out the window's part. Time runs
// on a manual clock that a helper thread moves on whenever something sleeps.

#include "Core/App/CAppWindow.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/GraInit.h"
#include "Graphics/support/GraGlobals.h"
#include "Host/dxgi/IDXGISwapChain.h"
#include "Host/host/Clock.h"
#include "Host/win32/Display.h"
#include "Host/win32/Message.h"
#include "Host/win32/MessageBox.h"
#include "Host/win32/Window.h"
#include "framework/App/SystemHooks.h"
#include "framework/Display/DisplaySettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

// Waits in real time for the window thread to catch up; the deadline only
// keeps a broken change from hanging the run.
bool eventually(const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Read anew on each call, because the window thread may change the size between two calls.
win32::RECT clientRect()
{
    win32::RECT r{};
    win32::GetClientRect(g_appWindow->window, &r);
    return r;
}

win32::RECT windowRect()
{
    win32::RECT r{};
    win32::GetWindowRect(g_appWindow->window, &r);
    return r;
}

class ModeRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The single monitor supplies the numbers expected below: 1920x1080 for the borderless
        // window and (960, 540) as the centre.
        host::test::setDisplays({host::test::makeDisplay("primary", {0, 0, 1920, 1080}, {{1920, 1080, 60}, {640, 360, 60}})});
        // Boxes are recorded and answered with OK, so one that appears does not hold up the run
        // and can still be checked for afterwards.
        host::test::setMessageBoxHandler([this](const host::test::MessageBoxCall& call) {
            messages.push_back(call.text);
            return win32::IDOK;
        });
        g_appWindow = &window;
        window.windowProc = &defaultWndProc;
        host::test::setClock(&clock);
        // Started before graInit, since a sleep on the manual clock ends only when another thread
        // moves the time on. Time advances by 100 ms a turn, and only while something sleeps.
        advancer = std::thread([this] {
            while (!stop.load()) {
                if (clock.sleepers() > 0)
                    clock.advanceMs(100);
                std::this_thread::yield();
            }
        });
        window.x = 100;
        window.y = 80;
        GraInitParams p;
        p.heapUnits0 = p.heapUnits1 = 0;
        p.windowWidth = p.modeWidth = 640;
        p.windowHeight = p.modeHeight = 360;
        p.vsync = 0;
        ASSERT_EQ(graInit(&p), 0);
        // The window thread does the sizing, so the client area may reach 640x360 only after
        // graInit has returned.
        ASSERT_TRUE(eventually([] { return clientRect().right == 640 && clientRect().bottom == 360; }));
        // ds is the fixture's own object, so it has to be told the starting client size by hand.
        ds.clientWidth = 640;
        ds.clientHeight = 360;
    }
    void TearDown() override
    {
        gfxtest::releaseGraphicsGlobals();
        window.destroy();
        g_appWindow = nullptr;
        // The window thread's class outlives it (the manager unregisters a class of another name).
        win32::UnregisterClassA("PlumGraWindow", window.instance);
        // The advancer runs until here so that sleeps during the teardown above can still end. It
        // has to be joined before clock and stop are destroyed, and destroying a thread that was
        // never joined would end the program.
        stop = true;
        advancer.join();
        host::test::setClock(nullptr);
        host::test::setMessageBoxHandler(nullptr);
        host::test::setDisplays({});
    }
    static std::pair<u32, u32> bufferSize()
    {
        // Asks the swap chain itself, so the answer does not depend on the sizes that the manager
        // has noted.
        dxgi::DXGI_SWAP_CHAIN_DESC d{};
        g_graMgr->swapChain->GetDesc(&d);
        return {d.BufferDesc.Width, d.BufferDesc.Height};
    }

    CAppWindow window{reinterpret_cast<win32::HINSTANCE>(0x400000)};
    DisplaySettings ds;
    std::vector<std::string> messages;
    host::test::ManualClock clock;
    // Written by the test thread and read by the advancer, hence atomic.
    std::atomic<bool> stop{false};
    std::thread advancer;
};

TEST_F(ModeRoundTrip, WindowToBorderlessToWindowKeepsTheClientSize)
{
    // Mode 2 is the borderless window. The sizes of -1 name no new resolution, so the 640x360 in
    // use carries over to fullWidth and the buffers.
    ds.setRequest(2, -1, -1);
    ds.applyModeRequest();
    EXPECT_EQ(ds.windowMode.load(), 2);
    EXPECT_EQ(ds.clientWidth.load(), 1920);
    EXPECT_EQ(ds.fullWidth.load(), 640);
    // The window covers the monitor; the buffers keep the requested resolution.
    EXPECT_EQ(bufferSize(), (std::pair<u32, u32>{640, 360}));
    // Window and buffer sizes part here: windowWidth follows the monitor, while the depth target
    // has to match the 640-wide back buffer it is used with.
    EXPECT_EQ(g_graMgr->windowWidth, 1920);
    EXPECT_EQ(g_graMgr->depthTarget->width, 640);
    // The settings are up to date when applyModeRequest returns, but the window itself may follow
    // later.
    EXPECT_TRUE(eventually([] { return clientRect().right == 1920 && clientRect().bottom == 1080; }));

    // Again no size is given, so the old 640x360 client has to come back instead of the monitor's
    // 1920x1080.
    ds.setRequest(0, -1, -1);
    ds.applyModeRequest();
    EXPECT_EQ(ds.windowMode.load(), 0);
    EXPECT_EQ(ds.clientWidth.load(), 640);
    EXPECT_EQ(ds.clientHeight.load(), 360);
    EXPECT_EQ(bufferSize(), (std::pair<u32, u32>{640, 360}));
    EXPECT_EQ(g_graMgr->backBufferWidth, 640);
    EXPECT_TRUE(eventually([] { return clientRect().right == 640 && clientRect().bottom == 360; }))
        << clientRect().right << "x" << clientRect().bottom;
    // The caption bits show that the window has its frame back, which the client size alone would
    // not tell.
    EXPECT_NE(win32::GetWindowLongA(g_appWindow->window, win32::GWL_STYLE) & win32::WS_CAPTION, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModeRoundTrip, AWindowNoMonitorShowsIsCentredOnThePrimaryAndOneCornerOnAMonitorStays)
{
    struct Case {
        const char* name;
        int x, y;
        bool centred;
    };
    // (1800, 1000) is 120 pixels left of and 80 above the monitor's far corner, so part of the
    // window still shows and it must stay put.
    for (const Case c : {Case{"off every monitor", 4000, 3000, true}, Case{"one corner on", 1800, 1000, false}}) {
        SCOPED_TRACE(c.name);
        // This is the outer size with the frame, and centring works with it: a window 656 wide
        // would start at 960 - 328 = 632.
        const win32::RECT before = windowRect();
        const int w = before.right - before.left, h = before.bottom - before.top;
        win32::SetWindowPos(g_appWindow->window, win32::HWND_TOP, c.x, c.y, w, h, win32::SWP_NOZORDER);
        // Without this wait the centring could still judge the window by its old position.
        ASSERT_TRUE(eventually([&] { return windowRect().left == c.x && windowRect().top == c.y; }));
        g_graMgr->centerWindowIfOffscreen();
        const int wantX = c.centred ? 960 - w / 2 : c.x, wantY = c.centred ? 540 - h / 2 : c.y;
        EXPECT_TRUE(eventually([&] { return windowRect().left == wantX && windowRect().top == wantY; }))
            << windowRect().left << "," << windowRect().top;
        EXPECT_EQ(windowRect().right - windowRect().left, w);
    }
}

} // namespace
