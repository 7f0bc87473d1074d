#pragma once

#include "Host/dxgi/DisplayList.h"
#include "Host/dxgi/IDXGIObject.h"

namespace dxgi {

class IDXGIOutput final : public IDXGIObject {
public:
    IDXGIOutput(IUnknown* adapter, OutputInfo info) : IDXGIObject(adapter), m_info(std::move(info)) {}
    HRESULT GetDesc(DXGI_OUTPUT_DESC* out);
    // With `modes` null, `count` receives the number of modes of `format`;
    // otherwise up to `count` modes are copied (DXGI_ERROR_MORE_DATA when more exist).
    HRESULT GetDisplayModeList(DXGI_FORMAT format, UINT flags, UINT* count, DXGI_MODE_DESC* modes);
    const OutputInfo& info() const { return m_info; }

protected:
    bool offers(REFIID iid) const override { return iid == IID::IDXGIOutput || IUnknown::offers(iid); }

private:
    OutputInfo m_info;
};

} // namespace dxgi
