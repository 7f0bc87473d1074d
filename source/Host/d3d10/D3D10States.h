/*
 * Declares state objects as device children that copy their descriptor at creation and return that
 * copy from GetDesc. The sampler also owns a GL object and so has its own destructor; the others
 * hold only descriptor data. The depth-stencil descriptor types are defined here too, with an
 * equality operator, and the functions at the end let a test inject failures into depth-stencil
 * state creation.
 */
#pragma once
// Immutable state objects: blending, sampling, rasterisation and the depth
// and stencil tests.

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
    // Private, so the object ends through its reference count and not through a direct delete or a
    // stack variable.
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

enum D3D10_DEPTH_WRITE_MASK : UINT { D3D10_DEPTH_WRITE_MASK_ZERO = 0, D3D10_DEPTH_WRITE_MASK_ALL = 1 };

enum D3D10_STENCIL_OP : UINT {
    D3D10_STENCIL_OP_KEEP = 1,
    D3D10_STENCIL_OP_ZERO = 2,
    D3D10_STENCIL_OP_REPLACE = 3,
    // The _SAT operations clamp at the ends of the stencil range: an 8-bit 255 stays 255.
    D3D10_STENCIL_OP_INCR_SAT = 4,
    D3D10_STENCIL_OP_DECR_SAT = 5,
    D3D10_STENCIL_OP_INVERT = 6,
    // INCR and DECR wrap instead: in 8 bits, 255 goes up to 0 and 0 goes down to 255.
    D3D10_STENCIL_OP_INCR = 7,
    D3D10_STENCIL_OP_DECR = 8,
};

struct D3D10_DEPTH_STENCILOP_DESC {
    D3D10_STENCIL_OP StencilFailOp;
    // Applies when the stencil test passes but the depth test fails.
    D3D10_STENCIL_OP StencilDepthFailOp;
    D3D10_STENCIL_OP StencilPassOp;
    D3D10_COMPARISON_FUNC StencilFunc;
};

struct D3D10_DEPTH_STENCIL_DESC {
    win32::BOOL DepthEnable;
    D3D10_DEPTH_WRITE_MASK DepthWriteMask;
    D3D10_COMPARISON_FUNC DepthFunc;
    win32::BOOL StencilEnable;
    // ANDed with both the reference and the stored value before they are compared.
    std::uint8_t StencilReadMask;
    std::uint8_t StencilWriteMask;
    D3D10_DEPTH_STENCILOP_DESC FrontFace;
    D3D10_DEPTH_STENCILOP_DESC BackFace;
};

// A field added to the descriptor must be added to this comparison too, or descriptors differing
// only there count as equal.
bool operator==(const D3D10_DEPTH_STENCIL_DESC& a, const D3D10_DEPTH_STENCIL_DESC& b);

// One object per distinct descriptor: the device hands out the live one again.
class ID3D10DepthStencilState final : public ID3D10DeviceChild {
public:
    ID3D10DepthStencilState(ID3D10Device* device, const D3D10_DEPTH_STENCIL_DESC& desc)
        : ID3D10DeviceChild(device), m_desc(desc)
    {
    }
    void GetDesc(D3D10_DEPTH_STENCIL_DESC* out) const { *out = m_desc; }
    const D3D10_DEPTH_STENCIL_DESC& desc() const { return m_desc; }

private:
    D3D10_DEPTH_STENCIL_DESC m_desc;
};

} // namespace d3d10

namespace host::test {
// The next `count` depth-stencil state creations fail with `result` (0 clears).
void failDepthStencilStates(win32::HRESULT result, int count = 1);
} // namespace host::test

namespace host::gfx {
// Consumes one injected depth-stencil state failure: its result, or 0.
win32::HRESULT injectedDepthStencilFailure();
} // namespace host::gfx
