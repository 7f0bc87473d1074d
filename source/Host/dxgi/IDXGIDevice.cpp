/*
 * Gives a device its display-interface face, answering for its own id and leaving other interface
 * requests to the device.
 */
#include "Host/dxgi/IDXGIDevice.h"

#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/GfxFaults.h"
#include "Host/dxgi/IDXGIAdapter.h"

namespace dxgi {

// The base takes a reference on the device as parent, which keeps the raw m_device pointer valid.
IDXGIDevice::IDXGIDevice(d3d10::ID3D10Device* device) : IDXGIObject(device), m_device(device) {}

HRESULT IDXGIDevice::GetAdapter(IDXGIAdapter** out)
{
    if (!out)
        return d3d10::E_INVALIDARG;
    *out = nullptr;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::GetAdapter))
        return hr;
    IDXGIAdapter* adapter = m_device->adapter();
    if (!adapter)
        return DXGI_ERROR_NOT_FOUND;
    // The device keeps its own reference to the adapter, so the caller needs a separate one to
    // release.
    adapter->AddRef();
    *out = adapter;
    return d3d10::S_OK;
}

HRESULT IDXGIDevice::QueryInterface(REFIID iid, void** out)
{
    if (iid == IID::IDXGIDevice)
        return IUnknown::QueryInterface(iid, out);
    // Everything else is the device's own.
    return m_device->QueryInterface(iid, out);
}

} // namespace dxgi
