/*
 * Represents one adapter over its own copy of an AdapterInfo, and keeps its parent alive through
 * the base class.
 */
#pragma once

#include "Host/dxgi/DisplayList.h"
#include "Host/dxgi/IDXGIObject.h"

namespace dxgi {

class IDXGIOutput;

class IDXGIAdapter final : public IDXGIObject {
public:
    IDXGIAdapter(IUnknown* factory, AdapterInfo info) : IDXGIObject(factory), m_info(std::move(info)) {}
    HRESULT EnumOutputs(UINT index, IDXGIOutput** out);
    HRESULT GetDesc(DXGI_ADAPTER_DESC* out);
    // The reference points into this object, so hold the adapter while using it.
    const AdapterInfo& info() const { return m_info; }

protected:
    bool offers(REFIID iid) const override { return iid == IID::IDXGIAdapter || IUnknown::offers(iid); }

private:
    AdapterInfo m_info;
};

} // namespace dxgi
