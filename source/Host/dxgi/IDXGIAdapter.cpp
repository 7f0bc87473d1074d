/*
 * Hands out one adapter's outputs by index and its description, both read from the AdapterInfo
 * copy it stores.
 */
#include "Host/dxgi/IDXGIAdapter.h"

#include "Host/d3d10/GfxFaults.h"
#include "Host/dxgi/IDXGIOutput.h"

namespace dxgi {

HRESULT IDXGIAdapter::EnumOutputs(UINT index, IDXGIOutput** out)
{
    if (!out)
        return d3d10::E_INVALIDARG;
    *out = nullptr;
    if (index >= m_info.outputs.size())
        return DXGI_ERROR_NOT_FOUND;
    *out = new IDXGIOutput(this, m_info.outputs[index]);
    return d3d10::S_OK;
}

HRESULT IDXGIAdapter::GetDesc(DXGI_ADAPTER_DESC* out)
{
    if (!out)
        return d3d10::E_INVALIDARG;
    if (const HRESULT hr = host::gfx::injectedFailure(host::test::GfxCall::AdapterDesc))
        return hr;
    *out = {};
    // The struct was zeroed, so stopping at 127 characters leaves a terminator. The unsigned cast
    // prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (std::size_t i = 0; i < m_info.description.size() && i < 127; ++i)
        out->Description[i] = char16_t(static_cast<unsigned char>(m_info.description[i]));
    return d3d10::S_OK;
}

} // namespace dxgi
