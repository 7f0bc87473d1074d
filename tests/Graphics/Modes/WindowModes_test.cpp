// Resolution and full-screen changes, buffer and target resizes, activation
// in exclusive full screen and the device rebuild followed by a resolution
// step, on the test's SDL window with the window calls observed. Time runs
// on a manual clock: a helper thread moves it on whenever the main thread
// sleeps, so the 1.5 s settle of a resolution change takes no real time.

#include "Graphics/support/GraTestEnv.h"

#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/Modes/GraWindowOps.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxReadback.h"
#include "Host/dxgi/IDXGISwapChain.h"
#include "Host/host/Clock.h"

#include <atomic>
#include <thread>

using namespace d3d10;

namespace {

struct ObservedWindow {
    bool iconic = false;
    bool active = true;
    int activations = 0;
    std::vector<bool> exclusive; // each exclusive full-screen request
    std::vector<win32::RECT> moves;
    // The client size the window system keeps the window at; 0 x 0: it
    // reports none.
    int keptW = 0, keptH = 0;
};
ObservedWindow g_observed;

GraWindowOps observingOps()
{
    GraWindowOps ops;
    ops.isIconic = [](win32::HWND) { return g_observed.iconic; };
    ops.moveWindow = [](win32::HWND, int x, int y, int w, int h, bool) {
        g_observed.moves.push_back(win32::RECT{x, y, x + w, y + h});
    };
    ops.isActiveWindow = [](win32::HWND) { return g_observed.active; };
    ops.setActiveWindow = [](win32::HWND) { ++g_observed.activations; };
    ops.setExclusiveFullscreen = [](win32::HWND, bool fs, const dxgi::DXGI_MODE_DESC&) {
        g_observed.exclusive.push_back(fs);
    };
    ops.clientSize = [](win32::HWND, int* w, int* h) {
        *w = g_observed.keptW;
        *h = g_observed.keptH;
        return g_observed.keptW > 0;
    };
    return ops;
}

class WindowModesTest : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        gfxtest::GraTest::SetUp();
        g_observed = ObservedWindow();
        g_graWindowOps = observingOps();
        ASSERT_TRUE(start());
        host::test::setClock(&clock);
        advancer = std::thread([this] {
            while (!stop.load()) {
                if (clock.sleepers() > 0)
                    clock.advanceMs(100);
                std::this_thread::yield();
            }
        });
    }
    void TearDown() override
    {
        stop = true;
        advancer.join();
        host::test::setClock(nullptr);
        g_graWindowOps = defaultGraWindowOps();
        gfxtest::GraTest::TearDown();
    }
    // Every size the manager keeps, in one list.
    static std::vector<i32> sizes()
    {
        dxgi::DXGI_SWAP_CHAIN_DESC d{};
        g_graMgr->swapChain->GetDesc(&d);
        return {g_graMgr->windowWidth, g_graMgr->windowHeight, g_graMgr->backBufferWidth, g_graMgr->backBufferHeight,
            i32(d.BufferDesc.Width), i32(d.BufferDesc.Height), g_graMgr->colorTarget->width,
            g_graMgr->colorTarget->height, g_graMgr->depthTarget->width, g_graMgr->depthTarget->height};
    }
    static std::vector<i32> all(i32 w, i32 h) { return {w, h, w, h, w, h, w, h, w, h}; }
    // The frame after a change still presents a back buffer of `w` x `h`.
    static void expectFramePresents(i32 w, i32 h)
    {
        ASSERT_NE(g_graMgr->colorTarget->renderTargetView, nullptr);
        const float colour[4] = {1.f, 0.f, 0.f, 1.f};
        g_graMgr->device->ClearRenderTargetView(g_graMgr->colorTarget->renderTargetView, colour);
        g_graMgr->flip(nullptr);
        const auto px = host::test::readBackBuffer(g_graMgr->swapChain);
        ASSERT_EQ(px.size(), std::size_t(w) * std::size_t(h) * 4);
        EXPECT_EQ(px[0], 255);
    }

    host::test::ManualClock clock;
    std::atomic<bool> stop{false};
    std::thread advancer;
};

TEST_F(WindowModesTest, AResolutionChangeResizesTheBackBufferAndTheDepthTargetTogetherAfterSettling)
{
    const std::int64_t before = clock.nowNs();
    g_graMgr->changeResolution(320, 200, 0);
    EXPECT_GE(clock.nowNs() - before, 1'500'000'000);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(sizes(), all(320, 200));
    EXPECT_EQ(g_graMgr->busy, 0);
    EXPECT_EQ(g_graMgr->fullscreen, 0);
    EXPECT_EQ(g_observed.activations, 1);
    EXPECT_EQ(g_observed.exclusive, std::vector<bool>{false});
    expectFramePresents(320, 200);
}

TEST_F(WindowModesTest, FullScreenGoesToTheChainAndTheWindow)
{
    g_graMgr->changeResolution(64, 48, 1);
    EXPECT_EQ(g_graMgr->fullscreen, 1);
    win32::BOOL fs = win32::FALSE;
    g_graMgr->swapChain->GetFullscreenState(&fs, nullptr);
    EXPECT_EQ(fs, win32::TRUE);
    EXPECT_EQ(g_observed.exclusive, std::vector<bool>{true});
}

// The window system keeps the window at 64 x 48 whatever full screen asks:
// the buffers follow the window, not the mode; a window change is left alone.
TEST_F(WindowModesTest, AFullScreenTheWindowSystemDoesNotGrantKeepsTheBuffersAtTheWindowsSize)
{
    g_observed.keptW = 64;
    g_observed.keptH = 48;
    g_graMgr->changeResolution(320, 200, 1);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(sizes(), all(64, 48));
    EXPECT_EQ(g_graMgr->fullscreen, 1);
    EXPECT_EQ(g_graMgr->busy, 0);
    expectFramePresents(64, 48);

    // Granted: the window has the mode's size and the buffers keep it.
    g_observed.keptW = 320;
    g_observed.keptH = 200;
    g_graMgr->changeResolution(320, 200, 1);
    EXPECT_EQ(sizes(), all(320, 200));

    g_observed.keptW = 64;
    g_observed.keptH = 48;
    g_graMgr->changeResolution(160, 100, 0);
    EXPECT_EQ(sizes(), all(160, 100)) << "the window is sized after the buffers in window mode";
}

TEST_F(WindowModesTest, NoChangeWhileMinimisedOrBusy)
{
    for (bool iconic : {true, false}) {
        SCOPED_TRACE(iconic ? "minimised" : "busy");
        g_observed.iconic = iconic;
        g_graMgr->busy = iconic ? 0 : 1;
        const std::int64_t before = clock.nowNs();
        g_graMgr->changeResolution(320, 200, 0);
        // The resizes look only at the busy flag.
        if (!iconic) {
            g_graMgr->resizeBuffers(100, 80);
            g_graMgr->resizeTarget(100, 80);
        }
        EXPECT_EQ(sizes(), all(64, 48));
        EXPECT_EQ(clock.nowNs(), before);
    }
    g_graMgr->busy = 0;
}

TEST_F(WindowModesTest, ARefusedBufferResizeKeepsTheOldSizesAndReportsIt)
{
    // Anything but the chain holding the back buffer makes the resize fail.
    ID3D10Texture2D* held = nullptr;
    ASSERT_EQ(g_graMgr->swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&held)), S_OK);
    g_graMgr->changeResolution(320, 200, 0);
    held->Release();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("PROCESS_NUMBER:207"), std::string::npos) << messages[0];
    EXPECT_EQ(sizes(), all(64, 48));
    EXPECT_EQ(g_graMgr->busy, 0);
    expectFramePresents(64, 48);
}

TEST_F(WindowModesTest, AFailedStepShowsItsMessageAndKeepsTheSizesUntilALaterChangeWorks)
{
    struct Case {
        host::test::GfxCall call;
        int message;
        bool viewLost; // the colour target is left without a view
    };
    for (const Case c : {Case{host::test::GfxCall::ModeListCount, 201, false},
             Case{host::test::GfxCall::GetBuffer, 209, true}, Case{host::test::GfxCall::CreateRenderTargetView, 210, true}}) {
        SCOPED_TRACE(c.message);
        messages.clear();
        host::test::failGfxCall(c.call, static_cast<win32::HRESULT>(0x80004005u));
        g_graMgr->changeResolution(320, 200, 0);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back().rfind("ERROR_CODE:", 0), 0u) << messages.back();
        EXPECT_NE(messages.back().find("PROCESS_NUMBER:" + std::to_string(c.message) + "\nFailed to resize the window size."),
            std::string::npos)
            << messages.back();
        EXPECT_EQ(g_graMgr->busy, 0);
        EXPECT_EQ(g_graMgr->backBufferWidth, 64);
        EXPECT_EQ(g_graMgr->depthTarget->width, 64);
        EXPECT_EQ(g_graMgr->colorTarget->renderTargetView == nullptr, c.viewLost);
        // The next change goes through and brings the view back.
        g_graMgr->changeResolution(64, 48, 0);
        EXPECT_EQ(sizes(), all(64, 48));
        ASSERT_NE(g_graMgr->colorTarget->renderTargetView, nullptr);
    }
}

TEST_F(WindowModesTest, ResizingTheBuffersLeavesTheStoredSizes)
{
    g_graMgr->resizeBuffers(100, 80);
    EXPECT_EQ(sizes(), (std::vector<i32>{64, 48, 64, 48, 100, 80, 100, 80, 100, 80}));
    expectFramePresents(100, 80);
}

TEST_F(WindowModesTest, ResizingTheTargetStoresTheSizesAtSixtyHertzWithoutVsync)
{
    g_graMgr->resizeTarget(100, 80);
    EXPECT_EQ(g_graMgr->windowWidth, 100);
    EXPECT_EQ(g_graMgr->backBufferHeight, 80);
    const dxgi::DXGI_MODE_DESC& target = g_graMgr->swapChain->target();
    EXPECT_EQ(target.Width, 100u);
    EXPECT_EQ(target.Height, 80u);
    EXPECT_EQ(target.RefreshRate.Numerator, 60u);
    EXPECT_EQ(target.RefreshRate.Denominator, 1u);
}

TEST_F(WindowModesTest, ActivationEntersAndLeavesExclusiveFullScreenOnlyWhenTheActiveWindowAgrees)
{
    struct Case {
        const char* name;
        u8 fullscreen;
        bool gameWindowActive;
        u8 active;
        std::vector<bool> requests;
    };
    const Case cases[] = {
        {"deactivated, another window active", 1, false, 0, {false}},
        {"deactivated, still the active window", 1, true, 0, {}},
        {"activated as the active window", 1, true, 1, {true}},
        {"activated, another window active", 1, false, 1, {}},
        {"windowed", 0, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_observed.exclusive.clear();
        g_observed.active = c.gameWindowActive;
        g_graMgr->fullscreen = c.fullscreen;
        g_graMgr->onActivate(c.active);
        EXPECT_EQ(g_observed.exclusive, c.requests);
    }
    g_graMgr->fullscreen = 0;
}

TEST_F(WindowModesTest, ADeviceLossThenTheResolutionStepLeavesEveryTargetAtTheCurrentSize)
{
    host::test::failGfxCall(host::test::GfxCall::Present, dxgi::DXGI_ERROR_DEVICE_REMOVED);
    g_graMgr->flip(nullptr);
    ASSERT_EQ(g_graMgr->deviceLost, 1);
    messages.clear();
    // What the main loop does at the start of its next turn.
    ASSERT_EQ(g_graMgr->recreateDevice(0, 0, 0, 0), 0);
    g_graMgr->changeResolution(200, 120, 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(g_graMgr->deviceLost, 0);
    EXPECT_EQ(sizes(), all(200, 120));
    expectFramePresents(200, 120);
}

TEST_F(WindowModesTest, FullScreenOnAnotherAdaptersOutputMovesTheWindowThereAndTakesItsSize)
{
    g_graMgr->adapterNumber = 5; // the window's output belongs to adapter 0
    g_graMgr->changeResolution(320, 200, 1);
    ASSERT_EQ(g_observed.moves.size(), 1u);
    const OutputRecord& o = g_graMgr->outputs[std::size_t(g_graMgr->outputIndex)];
    EXPECT_EQ(g_observed.moves[0].left, o.left);
    EXPECT_EQ(g_observed.moves[0].right - g_observed.moves[0].left, o.width);
    EXPECT_EQ(g_graMgr->backBufferWidth, o.width);
    EXPECT_EQ(g_graMgr->backBufferHeight, o.height);
}

} // namespace
