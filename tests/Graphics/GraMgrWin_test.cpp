/*
 * Drives the graphics manager through start-up, presenting, device loss, scratch buffers, load
 * figures and the choice of output. Each test calls start itself, because failures, adapters and
 * the locale have to be set up before start-up meets them. Error texts are collected in messages,
 * where the tests check both their number and their wording. Later behaviour is stepped with flip,
 * which presents a frame and moves the manager to its next frame slot.
 */
#include "Graphics/support/GraTestEnv.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/GraTestHooks.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxReadback.h"
#include "Host/dxgi/IDXGISwapChain.h"
#include "Host/win32/Display.h"

#include <cstdlib>

using host::test::GfxCall;
using namespace d3d10;

namespace {

class GraMgrWinTest : public gfxtest::GraTest {};

TEST_F(GraMgrWinTest, StartsAndPresentsAClearedFrame)
{
    ASSERT_TRUE(start());
    ASSERT_NE(g_graMgr->device, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(g_graMgr->frameSlot, 1);
    EXPECT_EQ(g_graMgr->colorTarget->kind, CGraRenderTargetWin::kColor);
    EXPECT_EQ(g_graMgr->colorTarget->width, 64);
    EXPECT_EQ(g_graMgr->depthTarget->kind, CGraRenderTargetWin::kDepth);
    EXPECT_EQ(g_graMgr->swapChainDesc.BufferDesc.Format, dxgi::DXGI_FORMAT_R8G8B8A8_UNORM);
    EXPECT_EQ(g_graMgr->swapChainDesc.BufferDesc.RefreshRate.Numerator, 60u); // vsync off: 60/1

    const float colour[4] = {0.f, 1.f, 0.f, 1.f};
    g_graMgr->device->ClearRenderTargetView(g_graMgr->colorTarget->renderTargetView, colour);
    g_graMgr->flip(nullptr);
    EXPECT_EQ(g_graMgr->frameSlot, 2);
    const auto pixels = host::test::readBackBuffer(g_graMgr->swapChain);
    // Four bytes a pixel in R, G, B, A order, so index 1 is the first pixel's green and size - 3
    // the last pixel's green.
    ASSERT_EQ(pixels.size(), 64u * 48u * 4u);
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    EXPECT_EQ(pixels[pixels.size() - 3], 255);
}

// One start-up step made to fail: count is how many calls of that kind fail in a row, and starts
// tells whether start-up survives it.
struct StartFailure {
    GfxCall call;
    int count;
    int message; // 0: the step is silent
    bool starts;
};

class GraStartFailureTest : public GraMgrWinTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(GraStartFailureTest, ShowsTheStepsMessage)
{
    const StartFailure f = GetParam();
    // Must be armed before start, which makes the failing call.
    host::test::failGfxCall(f.call, static_cast<win32::HRESULT>(0x80004005u), f.count);
    EXPECT_EQ(start(), f.starts);
    if (f.message == 0) {
        EXPECT_TRUE(messages.empty());
    } else {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].find("PROCESS_NUMBER:" + std::to_string(f.message)), std::string::npos) << messages[0];
        // Searching backwards from position 0 can only match at the very start, so this checks
        // that the text begins with the error code.
        EXPECT_EQ(messages[0].rfind("ERROR_CODE:80004005\n", 0), 0u) << messages[0];
    }
}

// Rows that expect a start without a message are steps the manager can do without or has another
// way for. CreateDevice shows the latter: two failures leave the third driver type, three leave
// none and give message 107.
INSTANTIATE_TEST_SUITE_P(Steps, GraStartFailureTest,
                         ::testing::Values(StartFailure{GfxCall::CreateFactory, 1, 101, false},
                                           StartFailure{GfxCall::ModeListCount, 1, 103, false},
                                           StartFailure{GfxCall::ModeListEntries, 1, 105, false},
                                           StartFailure{GfxCall::AdapterDesc, 1, 106, false},
                                           StartFailure{GfxCall::CreateDevice, 3, 107, false},
                                           StartFailure{GfxCall::CreateDevice, 2, 0, true}, // the third driver type
                                           StartFailure{GfxCall::CreateSwapChain, 1, 108, false},
                                           StartFailure{GfxCall::GetBuffer, 1, 109, false},
                                           StartFailure{GfxCall::CreateRenderTargetView, 1, 110, false},
                                           StartFailure{GfxCall::CreateDepthStencilView, 1, 0, true},
                                           StartFailure{GfxCall::CreateSamplerState, 1, 0, true},
                                           StartFailure{GfxCall::CreateRasterizerState, 1, 0, true}),
                         [](const ::testing::TestParamInfo<StartFailure>& info) {
                             // The count is part of the name because CreateDevice appears twice,
                             // and GoogleTest requires unique names within a suite.
                             return "call" + std::to_string(int(info.param.call)) + "x" + std::to_string(info.param.count);
                         });

TEST_F(GraMgrWinTest, ModeListWithoutMemoryShowsMessage104WithoutCode)
{
    // A failed allocation has no HRESULT, so the text expected below has no ERROR_CODE line.
    gratest::failNextModeListAlloc();
    EXPECT_FALSE(start());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "PROCESS_NUMBER:104\nFailed to initialize the window.");
}

TEST_F(GraMgrWinTest, StartUpTextsAreJapaneseUnderTheJapaneseLocale)
{
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    host::test::failGfxCall(GfxCall::CreateSwapChain, static_cast<win32::HRESULT>(0x887A0001u));
    EXPECT_FALSE(start());
    // Restored before the assertion, which leaves the test on failure and would otherwise pass the
    // Japanese locale on to later tests.
    unsetenv("LC_ALL");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "ERROR_CODE:887a0001\nPROCESS_NUMBER:108\nスワップチェインの生成に失敗しました。");
}

TEST_F(GraMgrWinTest, LostDeviceShowsMessageOnceAndLeavesTheRebuildToTheMainLoop)
{
    ASSERT_TRUE(start());
    // Armed for two calls, so that the second flip cannot simply succeed; still only one message
    // may appear.
    host::test::failGfxCall(GfxCall::Present, dxgi::DXGI_ERROR_DEVICE_REMOVED, 2);
    g_graMgr->flip(nullptr);
    EXPECT_EQ(g_graMgr->deviceLost, 1);
    g_graMgr->flip(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "ERROR_CODE:887a0005\nPROCESS_NUMBER:501\nDevice Lost!!。");

    // The main loop's retry: a failing rebuild keeps the flag, a working one clears it.
    host::test::failGfxCall(GfxCall::CreateDevice, static_cast<win32::HRESULT>(0x80004005u), 3);
    // The three armed failures use up every driver type, so this whole rebuild fails and the next
    // one meets a working device again.
    EXPECT_NE(g_graMgr->recreateDevice(0, 0, 0, 0), 0);
    EXPECT_EQ(g_graMgr->deviceLost, 1);
    EXPECT_EQ(g_graMgr->recreateDevice(0, 0, 0, 0), 0);
    EXPECT_EQ(g_graMgr->deviceLost, 0);
    // The rebuild also makes the depth target anew, at the size of the back buffer.
    EXPECT_EQ(g_graMgr->depthTarget->width, g_graMgr->backBufferWidth);
    g_graMgr->flip(nullptr);
    EXPECT_EQ(host::test::readBackBuffer(g_graMgr->swapChain).size(), 64u * 48u * 4u);
}

TEST_F(GraMgrWinTest, ScratchBuffersComeInSizeClassesAndAreReusedThreeFlipsLater)
{
    ASSERT_TRUE(start());
    ID3D10Buffer* b = nullptr;
    g_graMgr->getScratchVertexBuffer(&b, 8);
    ASSERT_NE(b, nullptr);
    D3D10_BUFFER_DESC d{};
    b->GetDesc(&d);
    // A request goes to a class larger than itself: 8 bytes get a 16-byte buffer. The same strict
    // bound refuses 4 MB below but accepts one byte less.
    EXPECT_EQ(d.ByteWidth, 16u);
    EXPECT_EQ(d.Usage, D3D10_USAGE_DYNAMIC);
    b->Release();
    g_graMgr->getScratchVertexBuffer(&b, 4u << 20);
    // The variable still held the released buffer, so null here shows that a refused request
    // overwrites it.
    EXPECT_EQ(b, nullptr);
    g_graMgr->getScratchVertexBuffer(&b, (4u << 20) - 1);
    ASSERT_NE(b, nullptr);
    b->Release();

    // 200 small buffers are made at start-up; the 201st request of a frame adds one.
    std::vector<ID3D10Buffer*> first;
    for (int i = 0; i < 201; ++i) {
        g_graMgr->getScratchVertexBuffer(&b, 4);
        // The references are kept until the end, so no buffer can be freed and its address reused
        // by a new one, which would make the comparison below meaningless.
        first.push_back(b);
    }
    // The 8-byte request above belongs to another class; otherwise this list would have grown to
    // 202.
    EXPECT_EQ(g_graMgr->scratch[0].buffers[0].size(), 201u);
    for (int i = 0; i < 3; ++i)
        g_graMgr->flip(nullptr);
    // Three flips lead back to the same frame slot, whose buffers are handed out again from the
    // first, in the same order.
    for (int i = 0; i < 201; ++i) {
        g_graMgr->getScratchVertexBuffer(&b, 4);
        EXPECT_EQ(b, first[std::size_t(i)]);
        b->Release();
    }
    for (ID3D10Buffer* p : first)
        p->Release();
}

TEST_F(GraMgrWinTest, BuildLoadNeedsTwoFlipsAndAFrameRate)
{
    ASSERT_TRUE(start());
    EXPECT_EQ(g_graMgr->getSubmitLoad(), 0.f);
    EXPECT_EQ(g_graMgr->getBuildLoad(), 0.f);
    g_graMgr->flip(nullptr);
    g_graMgr->flip(nullptr);
    // Sets the times by hand: a build of 1/120 second in a frame of 1/60 second is a load of 50
    // percent. The tolerance covers the integer division of the frequency.
    g_graMgr->frameStartTime[g_graMgr->oldestSlot] = 1000;
    g_graMgr->flipTime[g_graMgr->oldestSlot] = 1000 + g_perfFrequency / 120;
    EXPECT_NEAR(g_graMgr->getBuildLoad(), 50.f, 0.02f);
    const u32 rate = g_frameRate;
    // With a rate of zero there is no frame length to compare with, and the load is 0. The rate is
    // global, so it is put back for later tests.
    g_frameRate = 0;
    EXPECT_EQ(g_graMgr->getBuildLoad(), 0.f);
    g_frameRate = rate;
}

// Logs its id when the device reset reaches it. It does nothing to enter the list itself; that is
// left to the base class.
struct ListedResource final : CGraDeviceResource {
    explicit ListedResource(std::vector<int>* log, int id) : log(log), id(id) {}
    bool onDeviceReset() override
    {
        log->push_back(id);
        return true;
    }
    std::vector<int>* log;
    int id;
};

TEST_F(GraMgrWinTest, DeviceResetWalkRebuildsEveryListedResourceOnceInOrder)
{
    // Declared before the resources, so it is destroyed after them and their pointer to it stays
    // valid.
    std::vector<int> log;
    ListedResource early(&log, 0); // made before the manager: never listed
    ASSERT_TRUE(start());
    auto* a = new ListedResource(&log, 1);
    ListedResource b(&log, 2);
    auto* c = new ListedResource(&log, 3);
    ListedResource d(&log, 4);
    // Deleted from the middle of the list: the walk must neither reach it nor lose d behind it.
    delete c;
    g_graMgr->resetDeviceResources();
    // The back-buffer targets are listed too; only ours are logged.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 4}));
    delete a;
}

TEST_F(GraMgrWinTest, SelectionTakesTheLastOutputHoldingTheWindowsLeftEdge)
{
    // The test window has no rectangle in the window layer, so its left edge is 0.
    dxgi::test::setAdapters({{"one", {{"a", {-100, 0, 100, 100}, {dxgi::test::mode(64, 48, 60, 1)}},
                                      {"b", {500, 0, 600, 100}, {dxgi::test::mode(64, 48, 60, 1)}}}},
                             {"two", {{"c", {-50, 200, 50, 300}, {dxgi::test::mode(64, 48, 75, 1)}}}}});
    // Outputs a (-100 to 100) and c (-50 to 50) both span x = 0, and the later one wins. Only x
    // counts, since c begins at y = 200. Adapter numbers start at 1, while output indices start at
    // 0 and run on across adapters.
    ASSERT_TRUE(start());
    EXPECT_EQ(g_graMgr->adapterNumber, 2);
    EXPECT_EQ(g_graMgr->outputIndex, 2);
    ASSERT_EQ(g_graMgr->outputs.size(), 3u);
    EXPECT_EQ(g_graMgr->outputs[1].width, 100);
    EXPECT_EQ(g_graMgr->outputs[1].adapterNumber, 1);

    OutputSelection none;
    // Neither output spans x = 0 and neither lists a mode, so both the output and the 60 Hz rate
    // are fallbacks.
    dxgi::test::setAdapters({{"one", {{"a", {100, 0, 200, 100}, {}}, {"b", {300, 0, 400, 100}, {}}}}});
    g_graMgr->selectOutputAndMode(&none, 64, 48);
    EXPECT_EQ(none.ok, 1);
    EXPECT_EQ(none.outputIndex, 0); // no output holds the edge: the first one
    EXPECT_EQ(none.refreshNumerator, 60u);
    // A selection holds references of its own, which have to be given back by hand.
    none.releaseReferences();

    // Corners: the first record holding one; none gives the primary screen's size.
    OutputRecord r;
    g_graMgr->findOutputForWindow(&r);
    EXPECT_EQ(r.adapterNumber, -1);
    host::test::setDisplays({host::test::makeDisplay("p", {0, 0, 1280, 720}, {{1280, 720, 60}})});
    g_graMgr->findOutputForWindow(&r);
    EXPECT_EQ(r.width, 1280);
    // Record 1 begins at x = 10 and misses the corner at (0, 0), while records 2 and 3 both hold
    // it. Here the first match wins, unlike the selection above, which takes the last.
    g_graMgr->outputs = {{1, 10, 10, 10, 0, 20, 10}, {2, 50, 50, -25, -25, 25, 25}, {3, 9, 9, -1, -1, 8, 8}};
    g_graMgr->findOutputForWindow(&r);
    EXPECT_EQ(r.adapterNumber, 2);
    // The display list is shared by the whole process, so it is emptied for the tests that follow.
    host::test::setDisplays({});
}

} // namespace
