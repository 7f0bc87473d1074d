#pragma once
// The display-interface face of a device: it answers the adapter the device was made on.

#include "Host/dxgi/IDXGIObject.h"

namespace d3d10 {
class ID3D10Device;
}

namespace dxgi {

class IDXGIAdapter;

class IDXGIDevice final : public IDXGIObject {
public:
    explicit IDXGIDevice(d3d10::ID3D10Device* device);
    HRESULT GetAdapter(IDXGIAdapter** out);
    HRESULT QueryInterface(REFIID iid, void** out) override;

protected:
    bool offers(REFIID iid) const override { return iid == IID::IDXGIDevice || IUnknown::offers(iid); }

private:
    d3d10::ID3D10Device* m_device;
};

} // namespace dxgi
