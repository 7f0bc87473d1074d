/*
 * Fills two global tables of six device states from the device of g_graMgr, and does nothing while
 * there is no manager or device. In both loops the index splits in two: its upper or lower half
 * picks one setting and i % 3 the other. The tables own a reference to their objects, which a
 * rebuild releases.
 */
#include "Graphics/GraDeviceStates.h"

#include "Graphics/CGraMgrWin.h"
#include "Host/d3d10/D3D10Device.h"

#include <limits>

using namespace d3d10;

ID3D10SamplerState* g_samplerStates[6] = {};
ID3D10RasterizerState* g_rasterizerStates[6] = {};

void createSamplerStates()
{
    if (!g_graMgr || !g_graMgr->device)
        return;
    static const D3D10_TEXTURE_ADDRESS_MODE kAddress[3] = {D3D10_TEXTURE_ADDRESS_CLAMP, D3D10_TEXTURE_ADDRESS_WRAP,
                                                           D3D10_TEXTURE_ADDRESS_BORDER};
    for (int i = 0; i < 6; ++i) {
        D3D10_SAMPLER_DESC d{};
        d.Filter = i < 3 ? D3D10_FILTER_MIN_MAG_MIP_POINT : D3D10_FILTER_MIN_MAG_LINEAR_MIP_POINT;
        // Index 4, for example, is linear filtering with wrapped addresses.
        d.AddressU = d.AddressV = d.AddressW = kAddress[i % 3];
        d.MipLODBias = 0.f;
        d.MaxAnisotropy = 1;
        d.ComparisonFunc = D3D10_COMPARISON_ALWAYS;
        // Opaque white, which shows only with border addressing, at indices 2 and 5.
        d.BorderColor[0] = d.BorderColor[1] = d.BorderColor[2] = d.BorderColor[3] = 1.f;
        d.MinLOD = 0.f;
        d.MaxLOD = std::numeric_limits<float>::max();
        ID3D10SamplerState* s = nullptr;
        // The old entry is released only after its replacement exists, so a failure at index 2
        // leaves 0 and 1 new and the rest as they were.
        if (FAILED(g_graMgr->device->CreateSamplerState(&d, &s)))
            return;
        safeRelease(g_samplerStates[i]);
        g_samplerStates[i] = s;
    }
}

void createRasterizerStates()
{
    if (!g_graMgr || !g_graMgr->device)
        return;
    static const D3D10_CULL_MODE kCull[3] = {D3D10_CULL_NONE, D3D10_CULL_FRONT, D3D10_CULL_BACK};
    for (int i = 0; i < 6; ++i) {
        D3D10_RASTERIZER_DESC d{};
        d.FillMode = D3D10_FILL_SOLID;
        // The order must match RenderStateBits::rasterizerIndex(): winding 1 with cull index 2
        // gives 5, counter-clockwise fronts with back faces culled.
        d.CullMode = kCull[i % 3];
        d.FrontCounterClockwise = i >= 3 ? win32::TRUE : win32::FALSE;
        d.DepthClipEnable = win32::TRUE;
        ID3D10RasterizerState* s = nullptr;
        if (FAILED(g_graMgr->device->CreateRasterizerState(&d, &s)))
            return;
        safeRelease(g_rasterizerStates[i]);
        g_rasterizerStates[i] = s;
    }
}
