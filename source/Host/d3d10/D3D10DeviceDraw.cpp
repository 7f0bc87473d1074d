// The binding and drawing half of the device.
#include "Host/d3d10/D3D10Device.h"

#include "Host/d3d10/GLFormats.h"
#include "Host/win32/WindowHandle.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace d3d10 {
namespace {

// GL binding points of the two stages' constant buffers: vertex slots first, then pixel slots.
constexpr UINT kPixelConstantBase = D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT;

// One table serves both the colour and the alpha factors in applyBlend, since GL takes the same
// enums for both.
GLenum glBlend(D3D10_BLEND b)
{
    switch (b) {
    case D3D10_BLEND_ZERO: return GL_ZERO;
    case D3D10_BLEND_ONE: return GL_ONE;
    case D3D10_BLEND_SRC_COLOR: return GL_SRC_COLOR;
    case D3D10_BLEND_INV_SRC_COLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3D10_BLEND_SRC_ALPHA: return GL_SRC_ALPHA;
    case D3D10_BLEND_INV_SRC_ALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3D10_BLEND_DEST_ALPHA: return GL_DST_ALPHA;
    case D3D10_BLEND_INV_DEST_ALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3D10_BLEND_DEST_COLOR: return GL_DST_COLOR;
    case D3D10_BLEND_INV_DEST_COLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3D10_BLEND_SRC_ALPHA_SAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
    }
}

// SUBTRACT is source minus destination and REV_SUBTRACT destination minus source in both APIs, so
// the operands are not swapped. For GL_MIN and GL_MAX GL ignores the blend factors.
GLenum glBlendOp(D3D10_BLEND_OP op)
{
    switch (op) {
    case D3D10_BLEND_OP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3D10_BLEND_OP_REV_SUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3D10_BLEND_OP_MIN: return GL_MIN;
    case D3D10_BLEND_OP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Used for the depth test and both stencil faces. Both APIs put the incoming value (or the stencil
// reference) on the left and the stored value on the right, so LESS stays GL_LESS and no
// comparison has to be mirrored.
GLenum glCompare(D3D10_COMPARISON_FUNC f)
{
    switch (f) {
    case D3D10_COMPARISON_NEVER: return GL_NEVER;
    case D3D10_COMPARISON_LESS: return GL_LESS;
    case D3D10_COMPARISON_EQUAL: return GL_EQUAL;
    case D3D10_COMPARISON_LESS_EQUAL: return GL_LEQUAL;
    case D3D10_COMPARISON_GREATER: return GL_GREATER;
    case D3D10_COMPARISON_NOT_EQUAL: return GL_NOTEQUAL;
    case D3D10_COMPARISON_GREATER_EQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// The names cross over here: the device's plain INCR and DECR wrap, while GL's plain GL_INCR and
// GL_DECR clamp. With an 8-bit stencil value of 255, INCR_SAT becomes GL_INCR and stays 255, and
// INCR becomes GL_INCR_WRAP and gives 0.
GLenum glStencilOp(D3D10_STENCIL_OP op)
{
    switch (op) {
    case D3D10_STENCIL_OP_ZERO: return GL_ZERO;
    case D3D10_STENCIL_OP_REPLACE: return GL_REPLACE;
    case D3D10_STENCIL_OP_INCR_SAT: return GL_INCR;
    case D3D10_STENCIL_OP_DECR_SAT: return GL_DECR;
    case D3D10_STENCIL_OP_INVERT: return GL_INVERT;
    case D3D10_STENCIL_OP_INCR: return GL_INCR_WRAP;
    case D3D10_STENCIL_OP_DECR: return GL_DECR_WRAP;
    default: return GL_KEEP;
    }
}

GLenum glTopology(D3D10_PRIMITIVE_TOPOLOGY t)
{
    switch (t) {
    case D3D10_PRIMITIVE_TOPOLOGY_POINTLIST: return GL_POINTS;
    case D3D10_PRIMITIVE_TOPOLOGY_LINELIST: return GL_LINES;
    case D3D10_PRIMITIVE_TOPOLOGY_LINESTRIP: return GL_LINE_STRIP;
    case D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST: return GL_TRIANGLES;
    case D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    default: return GL_NONE;
    }
}

// Shared by the slot setters. A null `values` array empties the range, and slots past the end of
// the array are ignored: with 16 slots, start 14 and count 4 touch only 14 and 15. The flag is
// raised only when a pointer really changes and is never lowered here; prepareDraw lowers it once
// GL has been told.
template <class T, std::size_t N>
void setSlots(T* (&slots)[N], UINT start, UINT count, T* const* values, bool* dirty)
{
    for (UINT i = 0; i < count && start + i < N; ++i) {
        T* v = values ? values[i] : nullptr;
        if (slots[start + i] != v) {
            slots[start + i] = v;
            *dirty = true;
        }
    }
}

// Empties each slot that holds `child`, as one object may be bound in several, and tells whether
// there was one so that the caller can raise its dirty flag.
template <class T, std::size_t N>
bool clearSlots(T* (&slots)[N], const ID3D10DeviceChild* child)
{
    bool hit = false;
    for (T*& s : slots)
        if (s && static_cast<const ID3D10DeviceChild*>(s) == child) {
            s = nullptr;
            hit = true;
        }
    return hit;
}

} // namespace

// Only pointers are compared, and a null child matches nothing. What prepareDraw sends to GL is
// just marked dirty; blend, rasteriser and depth-stencil state is sent when it is set, so it has
// to be applied again here at once.
void ID3D10Device::unbind(const ID3D10DeviceChild* child)
{
    auto is = [child](const ID3D10DeviceChild* p) { return p && p == child; };
    if (is(m_layout)) {
        m_layout = nullptr;
        m_attributesDirty = true;
    }
    if (clearSlots(m_vertexBuffers, child))
        m_attributesDirty = true;
    if (is(m_indexBuffer)) {
        m_indexBuffer = nullptr;
        m_indexDirty = true;
    }
    if (is(m_vs))
        m_vs = nullptr;
    if (is(m_ps))
        m_ps = nullptr;
    // The single | is deliberate: || would skip the pixel slots after a hit in the vertex slots,
    // and a buffer bound to both stages would leave a dangling pointer behind. The samplers and
    // views below rely on the same thing.
    if (clearSlots(m_vsConstants, child) | clearSlots(m_psConstants, child))
        m_constantsDirty = true;
    if (clearSlots(m_samplers, child) | clearSlots(m_views, child))
        m_texturesDirty = true;
    // With m_blend null, applyBlend sends the defaults, so GL does not go on blending by the
    // settings of a destroyed state. The member is cleared even when the context can't be made
    // current.
    if (is(m_blend)) {
        m_blend = nullptr;
        if (makeCurrent())
            applyBlend();
    }
    if (is(m_rasterizer)) {
        m_rasterizer = nullptr;
        if (makeCurrent())
            applyRasterizer();
    }
    if (is(m_depthStencil)) {
        m_depthStencil = nullptr;
        if (makeCurrent())
            applyDepthStencil();
    }
    // The list must lose the state as well, or CreateDepthStencilState could hand out a destroyed
    // object for an equal descriptor.
    m_depthStencilStates.erase(std::remove_if(m_depthStencilStates.begin(), m_depthStencilStates.end(),
                                              [&](const ID3D10DepthStencilState* s) { return is(s); }),
                               m_depthStencilStates.end());
    // Raising the flag makes the next bindFramebuffer detach the texture of the vanished view from
    // the draw framebuffer.
    if (clearSlots(m_targets, child) || is(m_depth)) {
        if (is(m_depth))
            m_depth = nullptr;
        m_framebufferDirty = true;
    }
}

// Drops each cached program linked with this shader, in either stage. The entries have to go even
// when the context is gone: the cache is keyed by address, and a later shader allocated at the
// same address would otherwise be given the old program.
void ID3D10Device::forgetShader(const ID3D10Shader* shader)
{
    const bool current = makeCurrent();
    for (auto it = m_programs.begin(); it != m_programs.end();) {
        if (it->first.first == shader || it->first.second == shader) {
            // m_currentProgram must not keep a deleted name. GL may reuse the number for a new
            // program, and prepareDraw would then skip the glUseProgram it needs.
            if (it->second == m_currentProgram) {
                if (current)
                    glUseProgram(0);
                m_currentProgram = 0;
            }
            if (it->second && current)
                glDeleteProgram(it->second);
            // erase returns the next entry, so the iterator is advanced only in the other branch.
            it = m_programs.erase(it);
        } else {
            ++it;
        }
    }
}

void ID3D10Device::IASetInputLayout(ID3D10InputLayout* layout)
{
    if (m_layout != layout) {
        m_layout = layout;
        m_attributesDirty = true;
    }
}

void ID3D10Device::IASetVertexBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers, const UINT* strides,
                                      const UINT* offsets)
{
    setSlots(m_vertexBuffers, start, count, buffers, &m_attributesDirty);
    // Strides and offsets are compared apart from the buffers because GL stores them in each
    // attribute pointer: the same buffer with a new offset still needs its pointers set again. A
    // missing array counts as zeros.
    for (UINT i = 0; i < count && start + i < D3D10_IA_VERTEX_INPUT_RESOURCE_SLOT_COUNT; ++i) {
        const UINT stride = strides ? strides[i] : 0, offset = offsets ? offsets[i] : 0;
        if (m_strides[start + i] != stride || m_offsets[start + i] != offset) {
            m_strides[start + i] = stride;
            m_offsets[start + i] = offset;
            m_attributesDirty = true;
        }
    }
}

void ID3D10Device::IASetIndexBuffer(ID3D10Buffer* buffer, DXGI_FORMAT format, UINT offset)
{
    // Only the buffer is a GL binding. Format and offset are read afresh by each DrawIndexed, so
    // changing them alone needs no flag.
    if (m_indexBuffer != buffer)
        m_indexDirty = true;
    m_indexBuffer = buffer;
    m_indexFormat = format;
    m_indexOffset = offset;
}

// No flag is needed, as the topology is passed to GL with each draw call.
void ID3D10Device::IASetPrimitiveTopology(D3D10_PRIMITIVE_TOPOLOGY topology)
{
    m_topology = topology;
}

// Nothing reaches GL here. GL links both stages into one program, so the pair is looked up in
// prepareDraw, when both shaders are known.
void ID3D10Device::VSSetShader(ID3D10VertexShader* shader)
{
    m_vs = shader;
}

void ID3D10Device::PSSetShader(ID3D10PixelShader* shader)
{
    m_ps = shader;
}

void ID3D10Device::VSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers)
{
    setSlots(m_vsConstants, start, count, buffers, &m_constantsDirty);
}

void ID3D10Device::PSSetConstantBuffers(UINT start, UINT count, ID3D10Buffer* const* buffers)
{
    setSlots(m_psConstants, start, count, buffers, &m_constantsDirty);
}

void ID3D10Device::PSSetSamplers(UINT start, UINT count, ID3D10SamplerState* const* samplers)
{
    setSlots(m_samplers, start, count, samplers, &m_texturesDirty);
}

void ID3D10Device::PSSetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView* const* views)
{
    // Only the first sampler-count slots can be read by a GL program.
    setSlots(m_views, start, count, views, &m_texturesDirty);
}

// The state and mask are kept even if the context can't be made current. The blend factor goes
// straight to GL and is not kept in a member; a null factor means all ones.
void ID3D10Device::OMSetBlendState(ID3D10BlendState* state, const float factor[4], UINT sampleMask)
{
    m_blend = state;
    m_sampleMask = sampleMask;
    if (!makeCurrent())
        return;
    if (factor)
        glBlendColor(factor[0], factor[1], factor[2], factor[3]);
    else
        glBlendColor(1.f, 1.f, 1.f, 1.f);
    applyBlend();
}

// Sends the bound blend state, or the defaults, to GL. The context must already be current.
// ClearRenderTargetView and blitToWindow also call it to bring back the colour masks they opened.
void ID3D10Device::applyBlend()
{
    D3D10_BLEND_DESC d{};
    if (m_blend) {
        d = m_blend->desc();
    } else {
        // The value-initialised descriptor already has blending off for all targets. The write
        // masks need filling in, since a zero mask would stop all colour output.
        d.SrcBlend = d.SrcBlendAlpha = D3D10_BLEND_ONE;
        d.DestBlend = d.DestBlendAlpha = D3D10_BLEND_ZERO;
        d.BlendOp = d.BlendOpAlpha = D3D10_BLEND_OP_ADD;
        std::fill(std::begin(d.RenderTargetWriteMask), std::end(d.RenderTargetWriteMask), D3D10_COLOR_WRITE_ENABLE_ALL);
    }
    glBlendFuncSeparate(glBlend(d.SrcBlend), glBlend(d.DestBlend), glBlend(d.SrcBlendAlpha), glBlend(d.DestBlendAlpha));
    glBlendEquationSeparate(glBlendOp(d.BlendOp), glBlendOp(d.BlendOpAlpha));
    // Targets have one sample, so the sample mask decides only whether that sample is written.
    const bool sampleWritten = (m_sampleMask & 1u) != 0;
    // Factors and operations are shared by the targets, but the enable and the write mask are set
    // per target. The mask bits 1, 2, 4 and 8 are red, green, blue and alpha, so a mask of 7
    // writes colour and leaves alpha alone. A sample mask of 0xfffffffe has bit 0 clear and turns
    // off writing to every target.
    for (GLuint i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        if (d.BlendEnable[i])
            glEnablei(GL_BLEND, i);
        else
            glDisablei(GL_BLEND, i);
        const std::uint8_t m = sampleWritten ? d.RenderTargetWriteMask[i] : 0;
        glColorMaski(i, (m & 1) != 0, (m & 2) != 0, (m & 4) != 0, (m & 8) != 0);
    }
    if (d.AlphaToCoverageEnable)
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    else
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
}

void ID3D10Device::RSSetState(ID3D10RasterizerState* state)
{
    m_rasterizer = state;
    if (!makeCurrent())
        return;
    applyRasterizer();
}

// Needs a current context. It sets each GL switch both ways, so nothing lingers from the state
// bound before.
void ID3D10Device::applyRasterizer()
{
    // The defaults without a state: solid fill, back faces culled, clockwise triangles in front,
    // depth clipping on, no bias and no scissor.
    D3D10_RASTERIZER_DESC d{D3D10_FILL_SOLID, D3D10_CULL_BACK, win32::FALSE, 0, 0.f, 0.f, win32::TRUE,
                            win32::FALSE, win32::FALSE, win32::FALSE};
    if (m_rasterizer)
        d = m_rasterizer->desc();
    if (d.CullMode == D3D10_CULL_NONE) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(d.CullMode == D3D10_CULL_FRONT ? GL_FRONT : GL_BACK);
    }
    // With clip control GL judges facing on the same y-down rows the device
    // draws, so the winding carries over; without it the shaders' y flip
    // mirrors every triangle and the winding turns round.
    const bool ccw = d.FrontCounterClockwise != 0;
    // Equal flags give GL_CCW. A state with clockwise fronts (ccw false) gives GL_CW with clip
    // control and GL_CCW without it, where the flip has reversed the triangles.
    glFrontFace(ccw == m_clipControl ? GL_CCW : GL_CW);
    glPolygonMode(GL_FRONT_AND_BACK, d.FillMode == D3D10_FILL_WIREFRAME ? GL_LINE : GL_FILL);
    // The two switches are opposites: GL's depth clamp turns off clipping against the near and far
    // planes, so it is enabled just when depth clipping is not wanted.
    if (d.DepthClipEnable)
        glDisable(GL_DEPTH_CLAMP);
    else
        glEnable(GL_DEPTH_CLAMP);
    if (d.ScissorEnable)
        glEnable(GL_SCISSOR_TEST);
    else
        glDisable(GL_SCISSOR_TEST);
    if (d.DepthBias || d.SlopeScaledDepthBias != 0.f) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // GL takes the slope factor first and the constant bias second.
        glPolygonOffset(d.SlopeScaledDepthBias, float(d.DepthBias));
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

void ID3D10Device::OMSetDepthStencilState(ID3D10DepthStencilState* state, UINT stencilRef)
{
    m_depthStencil = state;
    m_stencilRef = stencilRef;
    if (!makeCurrent())
        return;
    applyDepthStencil();
}

// Needs a current context. The reference value comes from m_stencilRef and not from the state
// object, so it has to be sent again whenever either changes.
void ID3D10Device::applyDepthStencil()
{
    // Without a state: the device's default test (on, nearer passes, written; no stencil).
    D3D10_DEPTH_STENCIL_DESC d{win32::TRUE, D3D10_DEPTH_WRITE_MASK_ALL, D3D10_COMPARISON_LESS, win32::FALSE, 0xff, 0xff,
                               {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_ALWAYS},
                               {D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_STENCIL_OP_KEEP, D3D10_COMPARISON_ALWAYS}};
    if (m_depthStencil)
        d = m_depthStencil->desc();
    // In GL, too, a disabled depth test writes no depth, whatever the write mask says.
    if (d.DepthEnable)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthMask(d.DepthWriteMask == D3D10_DEPTH_WRITE_MASK_ALL ? GL_TRUE : GL_FALSE);
    glDepthFunc(glCompare(d.DepthFunc));
    if (d.StencilEnable)
        glEnable(GL_STENCIL_TEST);
    else
        glDisable(GL_STENCIL_TEST);
    // GL's front face follows the rasteriser state's, so the two faces match the device's.
    const GLint ref = GLint(m_stencilRef & 0xffu);
    auto face = [&](GLenum which, const D3D10_DEPTH_STENCILOP_DESC& o) {
        glStencilFuncSeparate(which, glCompare(o.StencilFunc), ref, d.StencilReadMask);
        glStencilOpSeparate(which, glStencilOp(o.StencilFailOp), glStencilOp(o.StencilDepthFailOp),
                            glStencilOp(o.StencilPassOp));
    };
    face(GL_FRONT, d.FrontFace);
    face(GL_BACK, d.BackFace);
    // glStencilMask sets both faces at once. ClearDepthStencilView relies on that when it saves
    // and restores a single mask.
    glStencilMask(d.StencilWriteMask);
}

void ID3D10Device::VSSetShaderResources(UINT, UINT, ID3D10ShaderResourceView* const*) {}
void ID3D10Device::VSSetSamplers(UINT, UINT, ID3D10SamplerState* const*) {}
void ID3D10Device::GSSetShader(ID3D10GeometryShader*) {}
void ID3D10Device::GSSetShaderResources(UINT, UINT, ID3D10ShaderResourceView* const*) {}
void ID3D10Device::GSSetConstantBuffers(UINT, UINT, ID3D10Buffer* const*) {}
void ID3D10Device::GSSetSamplers(UINT, UINT, ID3D10SamplerState* const*) {}

namespace {
// The bindings own nothing, so a getter adds the reference that its caller must release. Null
// passes through unchanged.
template <class T>
T* withRef(T* p)
{
    if (p)
        p->AddRef();
    return p;
}

// Fills all `count` entries of `out`, with null for slots past the end of the array, so the caller
// never reads an unset pointer. A null `out` is ignored and adds no references.
template <class T, std::size_t N>
void getSlots(T* const (&slots)[N], UINT start, UINT count, T** out)
{
    if (!out)
        return;
    for (UINT i = 0; i < count; ++i)
        out[i] = start + i < N ? withRef(slots[start + i]) : nullptr;
}
} // namespace

void ID3D10Device::VSGetShader(ID3D10VertexShader** out)
{
    if (out)
        *out = withRef(m_vs);
}

void ID3D10Device::PSGetShader(ID3D10PixelShader** out)
{
    if (out)
        *out = withRef(m_ps);
}

void ID3D10Device::PSGetShaderResources(UINT start, UINT count, ID3D10ShaderResourceView** out)
{
    getSlots(m_views, start, count, out);
}

void ID3D10Device::VSGetConstantBuffers(UINT start, UINT count, ID3D10Buffer** out)
{
    getSlots(m_vsConstants, start, count, out);
}

void ID3D10Device::PSGetConstantBuffers(UINT start, UINT count, ID3D10Buffer** out)
{
    getSlots(m_psConstants, start, count, out);
}

// `views` and `depth` are each optional. The caller owes one Release for each non-null pointer it
// gets.
void ID3D10Device::OMGetRenderTargets(UINT count, ID3D10RenderTargetView** views, ID3D10DepthStencilView** depth)
{
    getSlots(m_targets, 0, count, views);
    if (depth)
        *depth = withRef(m_depth);
}

void ID3D10Device::OMGetDepthStencilState(ID3D10DepthStencilState** state, UINT* stencilRef)
{
    if (state)
        *state = withRef(m_depthStencil);
    if (stencilRef)
        *stencilRef = m_stencilRef;
}

void ID3D10Device::RSGetState(ID3D10RasterizerState** out)
{
    if (out)
        *out = withRef(m_rasterizer);
}

// Replaces the whole set: slots from `count` on are emptied, so binding one target also unbinds
// targets 1 and up. The attachments change only at the next draw, in bindFramebuffer.
void ID3D10Device::OMSetRenderTargets(UINT count, ID3D10RenderTargetView* const* views, ID3D10DepthStencilView* depth)
{
    for (UINT i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        ID3D10RenderTargetView* v = (views && i < count) ? views[i] : nullptr;
        if (m_targets[i] != v) {
            m_targets[i] = v;
            m_framebufferDirty = true;
        }
    }
    if (m_depth != depth) {
        m_depth = depth;
        m_framebufferDirty = true;
    }
}

// Only the first viewport is used, and it goes straight to GL without being kept in a member. An
// empty call leaves the previous viewport in force.
void ID3D10Device::RSSetViewports(UINT count, const D3D10_VIEWPORT* viewports)
{
    if (!count || !viewports || !makeCurrent())
        return;
    const D3D10_VIEWPORT& v = viewports[0];
    // Row 0 of a target is its top row, so the top-left corner needs no flip.
    glViewport(v.TopLeftX, v.TopLeftY, GLsizei(v.Width), GLsizei(v.Height));
    glDepthRange(v.MinDepth, v.MaxDepth);
}

// Binds the draw framebuffer and, if the targets changed, rebuilds its attachments. The
// completeness result is kept, so later draws with the same targets need no new check.
void ID3D10Device::bindFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    if (!m_framebufferDirty)
        return;
    m_framebufferDirty = false;
    GLenum buffers[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT];
    bool any = false;
    // Slot i goes to colour attachment i, and empty slots get GL_NONE so that shader output there
    // is dropped. With targets in slots 0 and 2 the list begins attachment 0, none, attachment 2.
    for (UINT i = 0; i < D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT; ++i) {
        const GLuint tex = m_targets[i] ? m_targets[i]->texture()->glName() : 0;
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0 + i, GL_TEXTURE_2D, tex, 0);
        buffers[i] = tex ? GL_COLOR_ATTACHMENT0 + i : GL_NONE;
        any = any || tex;
    }
    glDrawBuffers(D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT, buffers);
    // Both depth points are emptied first. Going from a depth-stencil target to a depth-only one
    // would otherwise leave the old texture attached as stencil.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    if (m_depth) {
        const GLFormat* f = glFormatFor(m_depth->format());
        glFramebufferTexture2D(GL_FRAMEBUFFER, f && f->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                               GL_TEXTURE_2D, m_depth->texture()->glName(), 0);
        any = true;
    }
    // With no target at all the framebuffer counts as incomplete and prepareDraw refuses to draw.
    // A depth target alone is enough.
    m_framebufferComplete = any && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Returns the linked program for a pair of shaders, linking it on first use. A null pixel shader
// is allowed and makes its own entry. The result is 0 if linking failed.
unsigned ID3D10Device::programFor(ID3D10VertexShader* vs, ID3D10PixelShader* ps)
{
    const auto key = std::make_pair<const ID3D10Shader*, const ID3D10Shader*>(vs, ps);
    if (auto it = m_programs.find(key); it != m_programs.end())
        return it->second;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs->glShader());
    if (ps)
        glAttachShader(program, ps->glShader());
    // Attributes are fed by the index of their input parameter.
    const auto& inputs = vs->blob().inputs;
    // Must come before glLinkProgram, as attribute locations take effect only when a program is
    // linked.
    for (GLuint i = 0; i < inputs.size(); ++i)
        glBindAttribLocation(program, i, inputs[i].glName.c_str());
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        // The log length can be 0, and the string then still holds one zero byte.
        std::string info(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, info.data());
        std::fprintf(stderr, "d3d10: program link failed:\n%s\n", info.c_str());
        glDeleteProgram(program);
        // The failure is cached too, so the pair is not linked and reported again at each draw.
        // forgetShader removes the entry when either shader goes.
        m_programs[key] = 0;
        return 0;
    }
    // Points each constant block at its GL binding index: the bind point itself for vertex blocks,
    // and the bind point plus kPixelConstantBase for pixel blocks. With 14 slots per stage, pixel
    // slot 2 becomes index 16. A block the linker dropped has no index and is skipped.
    auto bindBlocks = [program](const ShaderBlob& blob, UINT base) {
        for (const auto& cb : blob.constantBuffers) {
            const GLuint index = glGetUniformBlockIndex(program, cb.glName.c_str());
            if (index != GL_INVALID_INDEX)
                glUniformBlockBinding(program, index, base + cb.bindPoint);
        }
    };
    bindBlocks(vs->blob(), 0);
    // glUniform1i below writes to the program in use, so this one must be made current first.
    // Recording it in m_currentProgram keeps that member true and spares prepareDraw a second
    // switch.
    glUseProgram(program);
    m_currentProgram = program;
    if (ps) {
        bindBlocks(ps->blob(), kPixelConstantBase);
        // Textures and samplers are read through the unit of their bind point.
        for (const auto& r : ps->blob().resources) {
            const GLint location = glGetUniformLocation(program, r.glName.c_str());
            // A location of -1 means the linked program doesn't use the resource.
            if (location >= 0)
                glUniform1i(location, GLint(r.bindPoint));
        }
    }
    m_programs[key] = program;
    return program;
}

// Brings GL up to date with the bindings before a draw; false means the draw must be dropped. The
// framebuffer and program are settled first, so a refusal there leaves the remaining dirty flags
// raised for the next attempt. A vertex shader is required, a pixel shader is not.
bool ID3D10Device::prepareDraw()
{
    if (!makeCurrent() || !m_vs)
        return false;
    bindFramebuffer();
    if (!m_framebufferComplete)
        return false;
    const GLuint program = programFor(m_vs, m_ps);
    if (!program)
        return false;
    if (program != m_currentProgram) {
        glUseProgram(program);
        m_currentProgram = program;
    }
    // These bindings belong to the context and not to the program, so a change of shaders alone
    // needs no rebinding. An empty slot binds 0, which releases what was there.
    if (m_constantsDirty) {
        m_constantsDirty = false;
        for (UINT i = 0; i < D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT; ++i) {
            glBindBufferBase(GL_UNIFORM_BUFFER, i, m_vsConstants[i] ? m_vsConstants[i]->glName() : 0);
            glBindBufferBase(GL_UNIFORM_BUFFER, kPixelConstantBase + i, m_psConstants[i] ? m_psConstants[i]->glName() : 0);
        }
    }
    if (m_texturesDirty) {
        m_texturesDirty = false;
        // Texture and sampler of slot i share unit i, the unit programFor gave to bind point i.
        // Without a sampler object GL falls back on the parameters stored in the texture.
        for (UINT i = 0; i < D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT; ++i) {
            glActiveTexture(GL_TEXTURE0 + i);
            glBindTexture(GL_TEXTURE_2D, m_views[i] ? m_views[i]->texture()->glName() : 0);
            glBindSampler(i, m_samplers[i] ? m_samplers[i]->glName() : 0);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    if (m_attributesDirty) {
        m_attributesDirty = false;
        UINT enabled = 0;
        if (m_layout) {
            for (const GLVertexAttribute& a : m_layout->attributes()) {
                ID3D10Buffer* vb = m_vertexBuffers[a.slot];
                // An attribute whose slot has no buffer is left out of `enabled`, so the loop
                // below switches its array off if an earlier draw had it on.
                if (!vb)
                    continue;
                // glVertexAttribPointer records the buffer bound at the time of the call, so each
                // attribute binds its own buffer first. The binding can be dropped after the loop
                // without harming the pointers.
                glBindBuffer(GL_ARRAY_BUFFER, vb->glName());
                // With a bound buffer the pointer argument is a byte offset: a slot offset of 64
                // and an element offset of 12 give 76.
                const auto* pointer = reinterpret_cast<const void*>(std::uintptr_t(m_offsets[a.slot] + a.offset));
                const auto stride = GLsizei(m_strides[a.slot]);
                if (a.integer)
                    glVertexAttribIPointer(a.location, GLint(a.components), a.type, stride, pointer);
                else
                    glVertexAttribPointer(a.location, GLint(a.components), a.type, a.normalized, stride, pointer);
                glVertexAttribDivisor(a.location, a.perInstance ? 1 : 0);
                glEnableVertexAttribArray(a.location);
                enabled |= 1u << a.location;
            }
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        // Switches off only the arrays that were on and are no longer wanted. With 0b0111 before
        // and 0b0011 now, just attribute 2 is disabled. Left on, it would go on reading from a
        // buffer that may no longer be there.
        for (UINT i = 0; i < 16; ++i)
            if ((m_enabledAttributes & ~enabled) & (1u << i))
                glDisableVertexAttribArray(i);
        m_enabledAttributes = enabled;
    }
    if (m_indexDirty) {
        m_indexDirty = false;
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer ? m_indexBuffer->glName() : 0);
    }
    return glTopology(m_topology) != GL_NONE;
}

// An empty draw returns before any state is applied. The counters move only for draws handed to
// GL, so refused ones don't show in them.
void ID3D10Device::Draw(UINT vertexCount, UINT startVertex)
{
    if (!vertexCount || !prepareDraw())
        return;
    glDrawArrays(glTopology(m_topology), GLint(startVertex), GLsizei(vertexCount));
    ++drawCounts.draws;
    drawCounts.lastCount = vertexCount;
}

void ID3D10Device::DrawIndexed(UINT indexCount, UINT startIndex, std::int32_t baseVertex)
{
    if (!indexCount || !m_indexBuffer || !prepareDraw())
        return;
    // Indices are 32 bits wide for R32_UINT and 16 bits for any other format. The start is a byte
    // offset: with a buffer offset of 100 and start index 6 it is 112 for 16-bit indices and 124
    // for 32-bit ones. GL adds baseVertex to each index it fetches, and it may be negative.
    const bool wide = m_indexFormat == dxgi::DXGI_FORMAT_R32_UINT;
    const std::uintptr_t offset = m_indexOffset + std::uintptr_t(startIndex) * (wide ? 4 : 2);
    glDrawElementsBaseVertex(glTopology(m_topology), GLsizei(indexCount), wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(offset), baseVertex);
    ++drawCounts.indexedDraws;
    drawCounts.lastCount = indexCount;
}

// Clears through the scratch framebuffer, so the view need not be bound and the attachments of the
// draw framebuffer stay as they are.
void ID3D10Device::ClearRenderTargetView(ID3D10RenderTargetView* view, const float color[4])
{
    if (!view || !color || !makeCurrent())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, m_scratchFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, view->texture()->glName(), 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    // A clear ignores the write masks and the scissor rectangle.
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glClearBufferfv(GL_COLOR, 0, color);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    // Detached again so that the scratch framebuffer doesn't keep a deleted texture alive or mix
    // this one with the next clear's attachment.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // Puts back the write masks of the bound blend state, which were opened for the clear.
    applyBlend();
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
}

// Works through the scratch framebuffer like the colour clear. GL clears obey the depth mask, the
// stencil mask and the scissor, so all three are saved, opened for the clear and put back.
void ID3D10Device::ClearDepthStencilView(ID3D10DepthStencilView* view, UINT flags, float depth, std::uint8_t stencil)
{
    if (!view || !makeCurrent())
        return;
    const GLFormat* f = glFormatFor(view->format());
    const GLenum attachment = f && f->stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    glBindFramebuffer(GL_FRAMEBUFFER, m_scratchFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, view->texture()->glName(), 0);
    // No colour texture is attached here. The setting stays with the scratch framebuffer, which is
    // why the colour clear selects its draw buffer each time.
    glDrawBuffer(GL_NONE);
    GLboolean depthMask = GL_TRUE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    GLint stencilMask = 0xff;
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    if (flags & D3D10_CLEAR_DEPTH)
        glClearBufferfv(GL_DEPTH, 0, &depth);
    // A stencil clear on a format without stencil is ignored, while the depth part still happens.
    if ((flags & D3D10_CLEAR_STENCIL) && f && f->stencil) {
        const GLint s = stencil;
        glClearBufferiv(GL_STENCIL, 0, &s);
    }
    glDepthMask(depthMask);
    glStencilMask(GLuint(stencilMask));
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
}

void ID3D10Device::UpdateSubresource(ID3D10Resource* resource, UINT, const D3D10_BOX* box, const void* data,
                                     UINT rowPitch, UINT)
{
    if (!resource || !data || !makeCurrent())
        return;
    if (resource->dimension() == D3D10_RESOURCE_DIMENSION_BUFFER) {
        auto* buffer = static_cast<ID3D10Buffer*>(resource);
        // For a buffer the box counts bytes: left 16 and right 48 upload 32 bytes at offset 16,
        // read from the start of `data`. Without a box the whole buffer is replaced. An empty
        // range does nothing.
        const UINT left = box ? box->left : 0;
        const UINT right = box ? box->right : buffer->desc().ByteWidth;
        if (right > left)
            buffer->upload(left, right - left, data);
        return;
    }
    auto* texture = static_cast<ID3D10Texture2D*>(resource);
    const GLFormat* f = glFormatFor(texture->desc().Format);
    if (!f)
        return;
    const D3D10_TEXTURE2D_DESC& d = texture->desc();
    const UINT left = box ? box->left : 0, top = box ? box->top : 0;
    // The right and bottom edges are clamped to the texture. `data` starts at the box's top-left
    // pixel, so cutting these edges doesn't shift what is read.
    const UINT right = box ? std::min(box->right, d.Width) : d.Width;
    const UINT bottom = box ? std::min(box->bottom, d.Height) : d.Height;
    if (right <= left || bottom <= top)
        return;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture->glName());
    // GL wants the row length in pixels: a pitch of 1024 bytes at 4 bytes per pixel gives 256.
    // Zero tells GL that the rows are as wide as the box.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPitch && rowPitch % f->bytesPerPixel == 0 ? GLint(rowPitch / f->bytesPerPixel) : 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, GLint(left), GLint(top), GLsizei(right - left), GLsizei(bottom - top), f->format,
                    f->type, data);
    // Unpack settings belong to the context, and later uploads would otherwise inherit this row
    // length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // The upload took over texture unit 0 and left it empty, so the next draw has to bind its
    // textures again.
    m_texturesDirty = true;
}

// Forgets all bindings without releasing any, since they hold no references, and puts GL back to
// the defaults. The flags are raised before the context check, so the members and the work still
// due agree even if GL can't be reached.
void ID3D10Device::ClearState()
{
    m_layout = nullptr;
    std::fill(std::begin(m_vertexBuffers), std::end(m_vertexBuffers), nullptr);
    std::fill(std::begin(m_strides), std::end(m_strides), 0u);
    std::fill(std::begin(m_offsets), std::end(m_offsets), 0u);
    m_indexBuffer = nullptr;
    m_topology = D3D10_PRIMITIVE_TOPOLOGY_UNDEFINED;
    m_vs = nullptr;
    m_ps = nullptr;
    std::fill(std::begin(m_vsConstants), std::end(m_vsConstants), nullptr);
    std::fill(std::begin(m_psConstants), std::end(m_psConstants), nullptr);
    std::fill(std::begin(m_samplers), std::end(m_samplers), nullptr);
    std::fill(std::begin(m_views), std::end(m_views), nullptr);
    std::fill(std::begin(m_targets), std::end(m_targets), nullptr);
    m_depth = nullptr;
    m_framebufferDirty = m_attributesDirty = m_indexDirty = m_constantsDirty = m_texturesDirty = true;
    m_blend = nullptr;
    m_sampleMask = 0xffffffffu;
    m_rasterizer = nullptr;
    m_depthStencil = nullptr;
    m_stencilRef = 0;
    if (!makeCurrent())
        return;
    glBlendColor(1.f, 1.f, 1.f, 1.f);
    applyBlend();
    applyRasterizer();
    // The device's default depth test: on, nearer passes, written.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    applyDepthStencil();
    // An empty viewport: nothing is rasterised until RSSetViewports is called again.
    glViewport(0, 0, 0, 0);
    glDepthRange(0.0, 1.0);
}

// Returns false, leaving `out` untouched, for a missing texture or vector, an unknown or depth
// format, or a context that can't be made current. Row 0 is already the top row, so nothing is
// flipped.
bool ID3D10Device::readPixels(ID3D10Texture2D* texture, std::vector<std::uint8_t>* out)
{
    const GLFormat* f = texture ? glFormatFor(texture->desc().Format) : nullptr;
    if (!f || f->depth || !out || !makeCurrent())
        return false;
    const D3D10_TEXTURE2D_DESC& d = texture->desc();
    // Tightly packed: a 4 by 2 texture at 4 bytes per pixel takes 32 bytes.
    out->assign(std::size_t(d.Width) * d.Height * f->bytesPerPixel, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scratchFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glName(), 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glReadPixels(0, 0, GLsizei(d.Width), GLsizei(d.Height), f->format, f->type, out->data());
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    // GL_FRAMEBUFFER sets the read and the draw binding together, so reads no longer go to the
    // scratch framebuffer either.
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    return true;
}

void ID3D10Device::blitToWindow(ID3D10Texture2D* texture, SDL_Window* window)
{
    if (!texture || !window)
        return;
    // The device moves to the window it is asked to present to. This must come before makeCurrent,
    // which finds the window by m_windowId.
    if (window != m_window) {
        m_window = window;
        m_windowId = SDL_GetWindowID(window);
    }
    if (!makeCurrent())
        return;
    int w = 0, h = 0;
    host::presentSize(window, &w, &h);
    const D3D10_TEXTURE2D_DESC& d = texture->desc();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_scratchFbo);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture->glName(), 0);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glColorMaski(0, GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // A blit obeys the scissor test, which would crop the picture to the rectangle left from
    // drawing.
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    // The window's row 0 is its bottom row: the picture is turned upright here, once.
    const bool same = int(d.Width) == w && int(d.Height) == h;
    // The target's y runs from h down to 0, which does the turning: at a height of 720, texture
    // row 0 lands at the window's upper edge, y 720. Equal sizes are copied pixel for pixel,
    // others are filtered.
    glBlitFramebuffer(0, 0, GLint(d.Width), GLint(d.Height), 0, h, w, 0, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    if (scissor)
        glEnable(GL_SCISSOR_TEST);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFbo);
    // Restores the colour masks opened above.
    applyBlend();
}

} // namespace d3d10
