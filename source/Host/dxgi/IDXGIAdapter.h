#pragma once

#include "Host/dxgi/DisplayList.h"
#include "Host/dxgi/IDXGIObject.h"

namespace dxgi {

class IDXGIOutput;

class IDXGIAdapter final : public IDXGIObject {
public:
    IDXGIAdapter(IUnknown* factory, AdapterSpec spec) : IDXGIObject(factory), m_spec(std::move(spec)) {}
    HRESULT EnumOutputs(UINT index, IDXGIOutput** out);
    HRESULT GetDesc(DXGI_ADAPTER_DESC* out);
    const AdapterSpec& spec() const { return m_spec; }

protected:
    bool offers(REFIID iid) const override { return iid == IID::IDXGIAdapter || IUnknown::offers(iid); }

private:
    AdapterSpec m_spec;
};

} // namespace dxgi
