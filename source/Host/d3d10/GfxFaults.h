#pragma once
// Failure injection for the device and display layer: a test names a call and
// the result it should give for its next `count` uses.

#include "Host/win32/Types.h"

namespace host::test {

enum class GfxCall {
    CreateFactory,
    ModeListCount,
    ModeListEntries,
    AdapterDesc,
    CreateDevice, // each driver-type attempt counts once
    QueryDxgiDevice,
    GetAdapter,
    GetFactory,
    CreateSwapChain,
    GetBuffer,
    CreateRenderTargetView,
    CreateDepthStencilView,
    CreateShaderResourceView,
    CreateTexture2D,
    CreateBuffer,
    Map,
    CreateVertexShader,
    CreatePixelShader,
    CreateInputLayout,
    CreateBlendState,
    CreateSamplerState,
    CreateRasterizerState,
    Present,
    Count
};

void failGfxCall(GfxCall call, win32::HRESULT result, int count = 1);
// Clears every pending failure and the call counts.
void resetGfxFaults();
// How often `call` was made since the last reset.
int gfxCallCount(GfxCall call);

} // namespace host::test

namespace host::gfx {
// Counts the call; answers the injected failure, or 0.
win32::HRESULT injectedFailure(host::test::GfxCall call);
} // namespace host::gfx
