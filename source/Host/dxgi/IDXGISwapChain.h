#pragma once
// The chain's back buffer is a render-target texture of its own; Present
// shows it in the window (scaled to the window's drawable size) and swaps.

#include "Host/dxgi/IDXGIObject.h"

struct SDL_Window;

namespace d3d10 {
class ID3D10Device;
class ID3D10Texture2D;
} // namespace d3d10

namespace dxgi {

class IDXGIOutput;

class IDXGISwapChain final : public IDXGIObject {
public:
    static HRESULT create(IUnknown* factory, d3d10::ID3D10Device* device, SDL_Window* window,
                          const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** out);

    HRESULT Present(UINT syncInterval, UINT flags);
    HRESULT GetBuffer(UINT index, REFIID iid, void** out);
    HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* out);
    // Fails while anything but the chain holds the back buffer.
    HRESULT ResizeBuffers(UINT count, UINT width, UINT height, DXGI_FORMAT format, UINT flags);
    HRESULT ResizeTarget(const DXGI_MODE_DESC* mode);
    HRESULT SetFullscreenState(win32::BOOL fullscreen, IDXGIOutput* target);
    HRESULT GetFullscreenState(win32::BOOL* fullscreen, IDXGIOutput** target);
    // The output that holds the centre of the window.
    HRESULT GetContainingOutput(IDXGIOutput** out);

    d3d10::ID3D10Texture2D* backBuffer() const { return m_backBuffer; }
    const DXGI_MODE_DESC& target() const { return m_target; }

protected:
    ~IDXGISwapChain() override;

private:
    IDXGISwapChain(IUnknown* factory, d3d10::ID3D10Device* device, SDL_Window* window, const DXGI_SWAP_CHAIN_DESC& desc);
    HRESULT makeBackBuffer();

    d3d10::ID3D10Device* m_device;
    SDL_Window* m_window;
    DXGI_SWAP_CHAIN_DESC m_desc;
    DXGI_MODE_DESC m_target;
    d3d10::ID3D10Texture2D* m_backBuffer = nullptr;
    int m_swapInterval = -1;
};

} // namespace dxgi
