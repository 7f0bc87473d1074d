#pragma once
// The two fixed tables of device state objects made with the device:
// samplers by filter x 3 + address mode, rasterisers by front-facing choice
// x 3 + cull index.

namespace d3d10 {
class ID3D10SamplerState;
class ID3D10RasterizerState;
} // namespace d3d10

extern d3d10::ID3D10SamplerState* g_samplerStates[6];
extern d3d10::ID3D10RasterizerState* g_rasterizerStates[6];

// Each builds its table in index order on the current device, replacing the
// earlier objects, and stops at the first failure.
void createSamplerStates();
void createRasterizerStates();
