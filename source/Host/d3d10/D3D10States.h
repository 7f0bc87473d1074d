#pragma once
// Immutable state objects: blending, sampling and rasterisation.

#include "Host/d3d10/D3D10Resources.h"

namespace d3d10 {

class ID3D10BlendState final : public ID3D10DeviceChild {
public:
    ID3D10BlendState(ID3D10Device* device, const D3D10_BLEND_DESC& desc) : ID3D10DeviceChild(device), m_desc(desc) {}
    void GetDesc(D3D10_BLEND_DESC* out) const { *out = m_desc; }
    const D3D10_BLEND_DESC& desc() const { return m_desc; }

private:
    D3D10_BLEND_DESC m_desc;
};

class ID3D10SamplerState final : public ID3D10DeviceChild {
public:
    ID3D10SamplerState(ID3D10Device* device, const D3D10_SAMPLER_DESC& desc, unsigned glName);
    void GetDesc(D3D10_SAMPLER_DESC* out) const { *out = m_desc; }
    unsigned glName() const { return m_gl; }

private:
    ~ID3D10SamplerState() override;
    D3D10_SAMPLER_DESC m_desc;
    unsigned m_gl;
};

class ID3D10RasterizerState final : public ID3D10DeviceChild {
public:
    ID3D10RasterizerState(ID3D10Device* device, const D3D10_RASTERIZER_DESC& desc) : ID3D10DeviceChild(device), m_desc(desc) {}
    void GetDesc(D3D10_RASTERIZER_DESC* out) const { *out = m_desc; }
    const D3D10_RASTERIZER_DESC& desc() const { return m_desc; }

private:
    D3D10_RASTERIZER_DESC m_desc;
};

} // namespace d3d10
