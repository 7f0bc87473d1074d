#pragma once

#include "Host/dxgi/DisplayList.h"
#include "Host/dxgi/IDXGIObject.h"

namespace dxgi {

class IDXGIAdapter;
class IDXGISwapChain;

class IDXGIFactory final : public IDXGIObject {
public:
    IDXGIFactory() : IDXGIObject(nullptr), m_adapters(currentAdapters()) {}
    HRESULT EnumAdapters(UINT index, IDXGIAdapter** out);
    // `device` is the device that draws into the chain (an ID3D10Device).
    HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** out);
    // The window's mode keys are the window layer's business; the flags are kept.
    HRESULT MakeWindowAssociation(win32::HWND window, UINT flags);
    UINT windowAssociationFlags() const { return m_associationFlags; }

protected:
    bool offers(REFIID iid) const override { return iid == IID::IDXGIFactory || IUnknown::offers(iid); }

private:
    std::vector<AdapterInfo> m_adapters;
    UINT m_associationFlags = 0;
};

HRESULT CreateDXGIFactory(REFIID iid, void** out);

} // namespace dxgi
