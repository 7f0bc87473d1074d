/*
 * Describes one monitor and lists its modes from the stored OutputInfo.
 */
#include "Host/dxgi/IDXGIOutput.h"

#include "Host/d3d10/GfxFaults.h"

#include <algorithm>

namespace dxgi {

HRESULT IDXGIOutput::GetDesc(DXGI_OUTPUT_DESC* out)
{
    if (!out)
        return d3d10::E_INVALIDARG;
    *out = {};
    // Up to 31 characters are copied into the zeroed name, leaving room for the terminator.
    for (std::size_t i = 0; i < m_info.name.size() && i < 31; ++i)
        out->DeviceName[i] = char16_t(static_cast<unsigned char>(m_info.name[i]));
    out->DesktopCoordinates = m_info.desktop;
    out->AttachedToDesktop = win32::TRUE;
    return d3d10::S_OK;
}

HRESULT IDXGIOutput::GetDisplayModeList(DXGI_FORMAT format, UINT, UINT* count, DXGI_MODE_DESC* modes)
{
    if (!count)
        return d3d10::E_INVALIDARG;
    // Callers usually ask for the count first and the entries second, so each step has its own
    // injected failure.
    if (const HRESULT hr = host::gfx::injectedFailure(modes ? host::test::GfxCall::ModeListEntries
                                                            : host::test::GfxCall::ModeListCount))
        return hr;
    std::vector<DXGI_MODE_DESC> matching;
    // Formats must match exactly. One that no mode uses gives a count of zero and still succeeds.
    for (const DXGI_MODE_DESC& m : m_info.modes)
        if (m.Format == format)
            matching.push_back(m);
    if (!modes) {
        *count = UINT(matching.size());
        return d3d10::S_OK;
    }
    // With three matches and room for two, two are copied, the count stays 2 and
    // DXGI_ERROR_MORE_DATA is returned. With room for five, the count drops to 3 and the call
    // succeeds.
    const UINT n = std::min<UINT>(*count, UINT(matching.size()));
    std::copy_n(matching.begin(), n, modes);
    *count = n;
    return n < matching.size() ? DXGI_ERROR_MORE_DATA : d3d10::S_OK;
}

} // namespace dxgi
