/*
 * Shows a back-buffer texture in an SDL window through OpenGL. The application draws into the
 * texture it gets from GetBuffer, and Present copies that to the window and swaps. There is one
 * texture whatever BufferCount says. makeBackBuffer takes its size and format from m_desc, so
 * m_desc has to be settled before it is called.
 */
#include "Host/dxgi/IDXGISwapChain.h"

#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxFaults.h"
#include "Host/dxgi/IDXGIAdapter.h"
#include "Host/dxgi/IDXGIFactory.h"
#include "Host/dxgi/IDXGIOutput.h"

#include <SDL2/SDL.h>

namespace dxgi {

using namespace d3d10;

HRESULT IDXGISwapChain::create(IUnknown* factory, ID3D10Device* device, SDL_Window* window,
                               const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** out)
{
    auto* chain = new IDXGISwapChain(factory, device, window, desc);
    const HRESULT hr = chain->makeBackBuffer();
    // Releasing the chain runs its destructor, which gives back the device and factory references
    // already taken.
    if (FAILED(hr)) {
        chain->Release();
        return hr;
    }
    *out = chain;
    return S_OK;
}

IDXGISwapChain::IDXGISwapChain(IUnknown* factory, ID3D10Device* device, SDL_Window* window,
                               const DXGI_SWAP_CHAIN_DESC& desc)
    : IDXGIObject(factory), m_device(device), m_window(window), m_desc(desc), m_target(desc.BufferDesc)
{
    m_device->AddRef();
    // One zero side replaces both: 800x0 in a 1280x720 window becomes 1280x720. m_target keeps the
    // values as they were passed.
    if (m_desc.BufferDesc.Width == 0 || m_desc.BufferDesc.Height == 0) {
        // A zero size means the window's own size.
        int w = 0, h = 0;
        SDL_GetWindowSize(m_window, &w, &h);
        m_desc.BufferDesc.Width = UINT(w > 0 ? w : 1);
        m_desc.BufferDesc.Height = UINT(h > 0 ? h : 1);
    }
}

IDXGISwapChain::~IDXGISwapChain()
{
    // The texture goes first, while the chain's reference still holds the device that made it.
    safeRelease(m_backBuffer);
    m_device->Release();
}

HRESULT IDXGISwapChain::makeBackBuffer()
{
    D3D10_TEXTURE2D_DESC td{};
    td.Width = m_desc.BufferDesc.Width;
    td.Height = m_desc.BufferDesc.Height;
    td.MipLevels = 1;
    td.ArraySize = 1;
    td.Format = m_desc.BufferDesc.Format;
    td.SampleDesc = {1, 0};
    td.Usage = D3D10_USAGE_DEFAULT;
    // The shader-resource flag lets the texture be sampled as well as drawn into.
    td.BindFlags = D3D10_BIND_RENDER_TARGET | D3D10_BIND_SHADER_RESOURCE;
    ID3D10Texture2D* texture = nullptr;
    const HRESULT hr = m_device->CreateTexture2D(&td, nullptr, &texture);
    if (FAILED(hr))
        return hr;
    // The old texture is released only after the new one exists, so a failed creation leaves
    // m_backBuffer as it was.
    safeRelease(m_backBuffer);
    m_backBuffer = texture;
    return S_OK;
}

HRESULT IDXGISwapChain::Present(UINT syncInterval, UINT)
{
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::Present)) {
        // Only these two codes mark the device itself as lost; other injected failures affect just
        // this call.
        if (hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET)
            m_device->setRemovedReason(hr);
        return hr;
    }
    // The context must be current first, because the swap interval applies to the current context.
    m_device->makeCurrent();
    // Intervals above one count as one, so a request for 4 still waits for a single refresh.
    const int interval = syncInterval ? 1 : 0;
    if (interval != m_swapInterval) {
        // A driver without swap control keeps its own pacing; that is not an error.
        SDL_GL_SetSwapInterval(interval);
        // Stored even if the driver refused, so the request is not repeated every frame.
        m_swapInterval = interval;
    }
    m_device->blitToWindow(m_backBuffer, m_window);
    SDL_GL_SwapWindow(m_window);
    return S_OK;
}

HRESULT IDXGISwapChain::GetBuffer(UINT index, REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::GetBuffer))
        return hr;
    if (index != 0 || !m_backBuffer)
        return DXGI_ERROR_INVALID_CALL;
    // The reference handed out here counts against ResizeBuffers until the caller releases it.
    return m_backBuffer->QueryInterface(iid, out);
}

HRESULT IDXGISwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = m_desc;
    return S_OK;
}

HRESULT IDXGISwapChain::ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags)
{
    if (m_backBuffer) {
        // The AddRef and Release pair reads the reference count. With only the chain's reference
        // it goes 1, 2, 1 and resizing proceeds; with one outside holder it goes 2, 3, 2 and is
        // refused before m_desc changes.
        m_backBuffer->AddRef();
        if (m_backBuffer->Release() > 1)
            return DXGI_ERROR_INVALID_CALL;
    }
    // A zero count or an unknown format keeps the current value.
    if (count)
        m_desc.BufferCount = count;
    if (format != DXGI_FORMAT_UNKNOWN)
        m_desc.BufferDesc.Format = format;
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    // Each side falls back on its own, unlike in the constructor: 0x600 in a 1280x720 window gives
    // 1280x600.
    m_desc.BufferDesc.Width = width ? width : UINT(w > 0 ? w : 1);
    m_desc.BufferDesc.Height = height ? height : UINT(h > 0 ? h : 1);
    m_desc.Flags = flags;
    return makeBackBuffer();
}

HRESULT IDXGISwapChain::ResizeTarget(const DXGI_MODE_DESC* mode)
{
    if (!mode || mode->Width == 0 || mode->Height == 0)
        return DXGI_ERROR_INVALID_CALL;
    // The window itself belongs to the window thread, which sizes it from the
    // window layer's requests; the chain keeps the target it was asked for.
    m_target = *mode;
    return S_OK;
}

HRESULT IDXGISwapChain::SetFullscreenState(win32::BOOL fullscreen, IDXGIOutput*)
{
    // Only the flag is recorded, for GetFullscreenState and GetDesc to report; the window is not
    // touched and the output argument is ignored.
    m_desc.Windowed = fullscreen ? win32::FALSE : win32::TRUE;
    return S_OK;
}

HRESULT IDXGISwapChain::GetFullscreenState(win32::BOOL* fullscreen, IDXGIOutput** target)
{
    if (fullscreen)
        *fullscreen = m_desc.Windowed ? win32::FALSE : win32::TRUE;
    // No output is remembered by SetFullscreenState, so the target is null even in fullscreen.
    if (target)
        *target = nullptr;
    return S_OK;
}

HRESULT IDXGISwapChain::GetContainingOutput(IDXGIOutput** out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    IDXGIAdapter* adapter = m_device->adapter();
    IDXGIFactory* factory = nullptr;
    // A device without an adapter falls back to the factory's first one. EnumAdapters already
    // returns that with a reference, while the device's own needs an AddRef, so the one Release at
    // the end suits both paths.
    if (!adapter) {
        if (FAILED(GetParent(IID::IDXGIFactory, reinterpret_cast<void**>(&factory))))
            return DXGI_ERROR_NOT_FOUND;
        const HRESULT hr = factory->EnumAdapters(0, &adapter);
        factory->Release();
        if (FAILED(hr))
            return hr;
    } else {
        adapter->AddRef();
    }
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(m_window, &x, &y);
    SDL_GetWindowSize(m_window, &w, &h);
    // The window's centre decides. At x 1800 and 400 wide, the centre is 2000, which lies on a
    // second monitor starting at 1920.
    const int cx = x + w / 2, cy = y + h / 2;
    const auto& outputs = adapter->info().outputs;
    HRESULT hr = DXGI_ERROR_NOT_FOUND;
    for (UINT i = 0; i < outputs.size(); ++i) {
        const win32::RECT& r = outputs[i].desktop;
        // Right and bottom edges are exclusive, so a centre exactly at 1920 belongs to the
        // right-hand monitor of two that meet there.
        if (cx >= r.left && cx < r.right && cy >= r.top && cy < r.bottom) {
            hr = adapter->EnumOutputs(i, out);
            break;
        }
    }
    // A centre outside every monitor, as with a window dragged mostly off screen, falls back to
    // the first output.
    if (hr == DXGI_ERROR_NOT_FOUND && !outputs.empty())
        hr = adapter->EnumOutputs(0, out);
    // The returned output holds the adapter as its parent, so this release does not take it away.
    adapter->Release();
    return hr;
}

} // namespace dxgi
