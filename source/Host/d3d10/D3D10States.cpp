/*
 * Frees the sampler's GL object, compares depth-stencil descriptors and keeps a failure counter
 * for tests. failDepthStencilStates arms a result and a count, and each call to
 * injectedDepthStencilFailure uses up one until none are left.
 */
#include "Host/d3d10/D3D10States.h"

#include "Host/d3d10/D3D10Device.h"

#include <epoxy/gl.h>

#include <atomic>

namespace d3d10 {

ID3D10SamplerState::ID3D10SamplerState(ID3D10Device* device, const D3D10_SAMPLER_DESC& desc, unsigned glName)
    : ID3D10DeviceChild(device), m_desc(desc), m_gl(glName)
{
}

ID3D10SamplerState::~ID3D10SamplerState()
{
    if (device()->makeCurrent())
        glDeleteSamplers(1, &m_gl);
}

namespace {
bool sameOps(const D3D10_DEPTH_STENCILOP_DESC& a, const D3D10_DEPTH_STENCILOP_DESC& b)
{
    return a.StencilFailOp == b.StencilFailOp && a.StencilDepthFailOp == b.StencilDepthFailOp &&
           a.StencilPassOp == b.StencilPassOp && a.StencilFunc == b.StencilFunc;
}
} // namespace

// Goes field by field, since a memcmp would also read the padding after the two byte-wide masks,
// whose content is unspecified.
bool operator==(const D3D10_DEPTH_STENCIL_DESC& a, const D3D10_DEPTH_STENCIL_DESC& b)
{
    return a.DepthEnable == b.DepthEnable && a.DepthWriteMask == b.DepthWriteMask && a.DepthFunc == b.DepthFunc &&
           a.StencilEnable == b.StencilEnable && a.StencilReadMask == b.StencilReadMask &&
           a.StencilWriteMask == b.StencilWriteMask && sameOps(a.FrontFace, b.FrontFace) && sameOps(a.BackFace, b.BackFace);
}

} // namespace d3d10

namespace {
// Set by a test, consumed by the device on the main thread.
std::atomic<win32::HRESULT> g_depthStencilFailure{0};
std::atomic<int> g_depthStencilFailuresLeft{0};
} // namespace

namespace host::test {
void failDepthStencilStates(win32::HRESULT result, int count)
{
    // Stored before the count, so a reader that sees the new count also finds its result.
    g_depthStencilFailure = result;
    g_depthStencilFailuresLeft = result ? count : 0;
}
} // namespace host::test

namespace host::gfx {
win32::HRESULT injectedDepthStencilFailure()
{
    if (g_depthStencilFailuresLeft.load() <= 0)
        return 0;
    // With a count of 2, two calls return the result and the third returns 0.
    --g_depthStencilFailuresLeft;
    return g_depthStencilFailure.load();
}
} // namespace host::gfx
