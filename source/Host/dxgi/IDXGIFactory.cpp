/*
 * Lists adapters and creates swap chains for a device and a window. The adapter list is copied
 * when the factory is constructed, so indexes stay stable for its lifetime. Adapters and chains
 * made here take the factory as parent and keep it alive.
 */
#include "Host/dxgi/IDXGIFactory.h"

#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/d3d10/GfxFaults.h"
#include "Host/dxgi/IDXGIAdapter.h"
#include "Host/dxgi/IDXGISwapChain.h"

namespace dxgi {

HRESULT CreateDXGIFactory(REFIID iid, void** out)
{
    if (!out)
        return d3d10::E_POINTER;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateFactory))
        return hr;
    // The creation reference is dropped once QueryInterface has given the caller its own, so a
    // refused iid destroys the factory here.
    auto* factory = new IDXGIFactory();
    const HRESULT hr = factory->QueryInterface(iid, out);
    factory->Release();
    return hr;
}

HRESULT IDXGIFactory::EnumAdapters(UINT index, IDXGIAdapter** out)
{
    if (!out)
        return d3d10::E_INVALIDARG;
    *out = nullptr;
    // Callers can count up from 0 until this error ends the enumeration.
    if (index >= m_adapters.size())
        return DXGI_ERROR_NOT_FOUND;
    *out = new IDXGIAdapter(this, m_adapters[index]);
    return d3d10::S_OK;
}

HRESULT IDXGIFactory::CreateSwapChain(IUnknown* deviceObject, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** out)
{
    if (!out || !desc || !deviceObject)
        return d3d10::E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::CreateSwapChain))
        return hr;
    d3d10::ID3D10Device* device = nullptr;
    // This both checks that the object is a D3D10 device and takes a temporary reference. The
    // chain adds its own, so the release below is due on success and failure alike.
    if (d3d10::FAILED(deviceObject->QueryInterface(d3d10::IID_ID3D10Device, reinterpret_cast<void**>(&device))))
        return d3d10::E_INVALIDARG;
    SDL_Window* window = host::gfx::sdlWindowFor(desc->OutputWindow);
    HRESULT hr = DXGI_ERROR_INVALID_CALL;
    // An unknown window, zero buffers or multisampling leaves hr at the invalid-call error.
    if (window && desc->BufferCount >= 1 && desc->SampleDesc.Count == 1)
        hr = IDXGISwapChain::create(this, device, window, *desc, out);
    device->Release();
    return hr;
}

HRESULT IDXGIFactory::MakeWindowAssociation(win32::HWND, UINT flags)
{
    m_associationFlags = flags;
    return d3d10::S_OK;
}

} // namespace dxgi
