// The graphics manager's window modes: resolution and full-screen changes,
// buffer and target resizes, activation in exclusive full screen and
// centring a window that no output shows.
#include "Graphics/CGraMgrWin.h"

#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/GraMessages.h"
#include "Graphics/Modes/GraWindowOps.h"
#include "Graphics/Modes/ModeMessages.h"
#include "Graphics/RefreshRate.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/dxgi/IDXGIOutput.h"
#include "Host/dxgi/IDXGISwapChain.h"
#include "Host/win32/Thread.h"
#include "Host/win32/Window.h"

#include <vector>

using namespace d3d10;
using namespace dxgi;

namespace {

constexpr win32::DWORD kModeChangeSettleMs = 1500;
constexpr win32::DWORD kActivationPollMs = 100;

DXGI_MODE_DESC targetMode(UINT width, UINT height, DXGI_RATIONAL refresh)
{
    return DXGI_MODE_DESC{width, height, refresh, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                          DXGI_MODE_SCALING_UNSPECIFIED};
}

// Makes the chain's current buffer the colour target's view again; false when that fails.
bool attachBackBuffer(CGraMgrWin& m, HRESULT* failedGet, HRESULT* failedView)
{
    ID3D10Texture2D* buffer = nullptr;
    HRESULT hr = m.swapChain->GetBuffer(0, IID_ID3D10Texture2D, reinterpret_cast<void**>(&buffer));
    if (FAILED(hr)) {
        if (failedGet)
            *failedGet = hr;
        return false;
    }
    hr = m.device1->CreateRenderTargetView(buffer, nullptr, &m.backBufferView);
    buffer->Release();
    if (FAILED(hr)) {
        if (failedView)
            *failedView = hr;
        return false;
    }
    m.colorTarget->attachView(m.backBufferView);
    return true;
}

} // namespace

void CGraMgrWin::changeResolution(i32 width, i32 height, u8 fs)
{
    // Nothing while the window is minimised or another change runs.
    if (busy || g_graWindowOps.isIconic(window))
        return;
    if (!swapChain || !device1 || !colorTarget || !depthTarget)
        return;
    busy = 1;
    const bool japanese = graJapaneseLocale();
    // The selection has shown its own code; this message names the step.
    OutputSelection sel;
    selectOutputAndMode(&sel, width, height);
    if (!sel.ok) {
        showModeMessage(201, E_FAIL, japanese);
        busy = 0;
        return;
    }
    auto finish = [&] {
        busy = 0;
        sel.releaseReferences();
    };
    // Exclusive full screen belongs on the device's own output.
    OutputRecord r;
    findOutputForWindow(&r);
    if (fs && r.adapterNumber != adapterNumber && outputIndex >= 0 && outputIndex < i32(outputs.size())) {
        const OutputRecord& o = outputs[std::size_t(outputIndex)];
        g_graWindowOps.moveWindow(window, o.left, o.top, o.width, o.height, true);
        width = o.width;
        height = o.height;
    }
    // The output takes the new mode.
    const DXGI_RATIONAL refresh = vsync ? DXGI_RATIONAL{sel.refreshNumerator, sel.refreshDenominator} : DXGI_RATIONAL{60, 1};
    const DXGI_MODE_DESC mode = targetMode(UINT(width), UINT(height), refresh);
    HRESULT hr = swapChain->ResizeTarget(&mode);
    if (FAILED(hr)) {
        showModeMessage(205, hr, japanese);
        return finish();
    }
    // The display settles before the buffers follow.
    device->Flush();
    win32::Sleep(kModeChangeSettleMs);
    // The back buffer's views go before the buffers are resized.
    colorTarget->release();
    safeRelease(backBufferView);
    device->Flush();
    // A refused resize keeps the old buffers, sizes and depth target, and
    // the old buffer goes back to the colour target so frames still draw.
    DXGI_SWAP_CHAIN_DESC desc{};
    swapChain->GetDesc(&desc);
    hr = swapChain->ResizeBuffers(2, UINT(width), UINT(height), desc.BufferDesc.Format,
                                  DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH);
    if (FAILED(hr)) {
        showModeMessage(207, hr, japanese);
        attachBackBuffer(*this, nullptr, nullptr);
        return finish();
    }
    // Exclusive full screen on or off.
    hr = swapChain->SetFullscreenState(fs ? win32::TRUE : win32::FALSE, nullptr);
    if (FAILED(hr)) {
        showModeMessage(206, hr, japanese);
        return finish();
    }
    g_graWindowOps.setExclusiveFullscreen(window, fs != 0, mode);
    // The resized back buffer gets its view again.
    HRESULT getFailed = S_OK, viewFailed = S_OK;
    if (!attachBackBuffer(*this, &getFailed, &viewFailed)) {
        showModeMessage(FAILED(getFailed) ? 209 : 210, FAILED(getFailed) ? getFailed : viewFailed, japanese);
        return finish();
    }
    if (!colorTarget->renderTargetView)
        showModeMessage(211, S_OK, japanese);
    // The colour target is the back buffer's: it reports the buffer's size.
    colorTarget->width = width;
    colorTarget->height = height;
    // The depth target at the new size.
    depthTarget->release();
    depthTarget->createDepth(0, width, height);
    // The new sizes are kept.
    stampSlot = 0;
    windowWidth = backBufferWidth = width;
    windowHeight = backBufferHeight = height;
    fullscreen = fs;
    g_graWindowOps.setActiveWindow(window);
    finish();
    if (fs)
        followClientSize(width, height);
}

void CGraMgrWin::followClientSize(i32 width, i32 height)
{
    // A full screen that the window system does not grant leaves the window
    // at the size it had: the buffers and the stored sizes follow the client
    // area the window really has, so the whole picture reaches the screen.
    int clientW = 0, clientH = 0;
    if (!g_graWindowOps.clientSize(window, &clientW, &clientH) || clientW <= 0 || clientH <= 0)
        return;
    if (clientW == width && clientH == height)
        return;
    resizeBuffers(clientW, clientH);
    if (colorTarget->width != clientW || colorTarget->height != clientH)
        return;
    windowWidth = backBufferWidth = clientW;
    windowHeight = backBufferHeight = clientH;
}

void CGraMgrWin::resizeBuffers(i32 width, i32 height)
{
    if (busy || !swapChain || !device1 || !colorTarget || !depthTarget)
        return;
    // The back buffer's views go before the buffers are resized.
    busy = 1;
    colorTarget->release();
    safeRelease(backBufferView);
    // The buffers at the new size, in their own format.
    DXGI_SWAP_CHAIN_DESC desc{};
    swapChain->GetDesc(&desc);
    if (FAILED(swapChain->ResizeBuffers(2, UINT(width), UINT(height), desc.BufferDesc.Format,
                                        DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH))) {
        busy = 0;
        return;
    }
    // The back buffer gets its view again, and the depth target the new size.
    if (attachBackBuffer(*this, nullptr, nullptr) && colorTarget->renderTargetView) {
        colorTarget->width = width;
        colorTarget->height = height;
        depthTarget->release();
        depthTarget->createDepth(0, width, height);
    }
    // The stored window and back-buffer sizes stay.
    busy = 0;
}

void CGraMgrWin::resizeTarget(i32 width, i32 height)
{
    if (busy || !swapChain)
        return;
    // The output's mode list, for the refresh rate.
    busy = 1;
    IDXGIOutput* output = nullptr;
    auto finish = [&] {
        safeRelease(output);
        busy = 0;
    };
    if (FAILED(swapChain->GetContainingOutput(&output)) || !output)
        return finish();
    UINT count = 0;
    if (FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count, nullptr)))
        return finish();
    std::vector<DXGI_MODE_DESC> modes(count);
    if (count && FAILED(output->GetDisplayModeList(DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_ENUM_MODES_INTERLACED, &count,
                                                   modes.data())))
        return finish();
    // The rate nearest 60 Hz that the size offers.
    const DXGI_RATIONAL rate = chooseRefreshRate(modes.data(), count, UINT(width), UINT(height));
    // The output takes the new size.
    const DXGI_MODE_DESC mode = targetMode(UINT(width), UINT(height), vsync ? rate : DXGI_RATIONAL{60, 1});
    if (SUCCEEDED(swapChain->ResizeTarget(&mode))) {
        windowWidth = backBufferWidth = width;
        windowHeight = backBufferHeight = height;
        if (fullscreen)
            g_graWindowOps.setExclusiveFullscreen(window, true, mode);
    }
    finish();
}

void CGraMgrWin::onActivate(u8 active)
{
    // `busy` belongs to this thread, so this only waits out a change in progress.
    while (busy)
        win32::Sleep(kActivationPollMs);
    win32::Sleep(kActivationPollMs);
    // Only an exclusive full-screen chain enters or leaves full screen.
    if (!swapChain || !fullscreen)
        return;
    if (g_graWindowOps.isActiveWindow(window) == (active != 0)) {
        swapChain->SetFullscreenState(active ? win32::TRUE : win32::FALSE, nullptr);
        g_graWindowOps.setExclusiveFullscreen(window, active != 0, swapChain->target());
    }
}

void CGraMgrWin::centerWindowIfOffscreen()
{
    OutputRecord r;
    findOutputForWindow(&r);
    if (r.adapterNumber != -1)
        return;
    win32::RECT w{};
    if (!win32::GetWindowRect(window, &w))
        return;
    const i32 ww = w.right - w.left, wh = w.bottom - w.top;
    g_graWindowOps.moveWindow(window, r.width / 2 - ww / 2, r.height / 2 - wh / 2, ww, wh, true);
}
