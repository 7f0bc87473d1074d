/*
 * Carries out drawing commands on the Direct3D 10 device. A pass begins by unbinding everything,
 * then binds the stored viewport and targets and forgets the applied state; each draw then needs
 * applyState, bindDrawProgram and drawVertices in that order. appliedState lets unchanged states
 * be skipped, and boundProgram carries the program and its stride from the bind to the draw.
 * Without a device the device calls are skipped.
 */
#include "Graphics/DrawContext/CGraRenderState.h"

#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/DrawContext/GraDepthStencilStates.h"
#include "Graphics/GraDeviceStates.h"
#include "Graphics/VertexLayoutDesc.h"
#include "Host/d3d10/D3D10Device.h"

#include <cstring>

using namespace d3d10;

namespace {

// This is 4,194,304 bytes.
constexpr u64 kScratchLimit = 4u << 20; // no scratch buffer holds this much

// Asked for again on each call rather than kept; null until the graphics manager exists.
ID3D10Device* device()
{
    return g_graMgr ? g_graMgr->device : nullptr;
}

// Indexed by the primitive code, so the order is fixed. Codes 3 to 5 repeat the topologies of 0 to
// 2, and 6 draws points.
const D3D10_PRIMITIVE_TOPOLOGY kTopologies[kDrawPrimitiveLast + 1] = {
    D3D10_PRIMITIVE_TOPOLOGY_LINELIST,     D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP,
    D3D10_PRIMITIVE_TOPOLOGY_LINELIST,     D3D10_PRIMITIVE_TOPOLOGY_TRIANGLELIST, D3D10_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP,
    D3D10_PRIMITIVE_TOPOLOGY_POINTLIST,
};

} // namespace

CGraRenderState::CGraRenderState()
{
    const f32 w = g_graMgr ? f32(g_graMgr->backBufferWidth) : 0.f;
    const f32 h = g_graMgr ? f32(g_graMgr->backBufferHeight) : 0.f;
    viewportRect = {0.f, w, 0.f, h};
}

void CGraRenderState::applyViewport(f32 left, f32 top, f32 right, f32 bottom)
{
    ID3D10Device* d = device();
    if (!d)
        return;
    // The size is truncated after the subtraction, not taken from truncated corners: left 10.5 and
    // right 20.25 give x 10 and width 9. The step through i32 matters, because converting a
    // negative float straight to unsigned is undefined.
    const D3D10_VIEWPORT v{i32(left), i32(top), UINT(i32(right - left)), UINT(i32(bottom - top)), 0.f, 1.f};
    d->RSSetViewports(1, &v);
}

void CGraRenderState::applyState(const RenderStateBits* bits)
{
    ID3D10Device* d = device();
    if (!d || !bits)
        return;
    // Depth and stencil.
    if (!bits->sameDepthStencil(appliedState)) {
        if (ID3D10DepthStencilState* s = depthStencilStateFor(d, *bits)) {
            d->OMSetDepthStencilState(s, bits->stencilRef());
            ++depthStencilApplies;
            // Word `a` holds bits of both state parts, so only the depth-stencil ones are merged
            // in; copying it whole would mark the rasteriser part as applied too.
            appliedState.a = (appliedState.a & ~RenderStateBits::kDepthStencilBitsA) |
                             (bits->a & RenderStateBits::kDepthStencilBitsA);
            appliedState.b = bits->b;
        }
    }
    // Winding and culling. Only these bits are marked: the depth-stencil
    // part above may have been refused.
    if (!bits->sameRasterizer(appliedState)) {
        d->RSSetState(g_rasterizerStates[bits->rasterizerIndex()]);
        ++rasterizerApplies;
        appliedState.a = (appliedState.a & ~RenderStateBits::kRasterizerBitsA) |
                         (bits->a & RenderStateBits::kRasterizerBitsA);
    }
}

void CGraRenderState::unbindDevice()
{
    // Direct3D 10 does not allow a resource to be bound for reading and as a target at once.
    // Clearing both the shader views and the targets lets one pass sample what an earlier one
    // drew.
    ID3D10Device* d = device();
    if (!d)
        return;
    ID3D10ShaderResourceView* views[D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT] = {};
    d->VSSetShaderResources(0, D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT, views);
    d->PSSetShaderResources(0, D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT, views);
    d->GSSetShaderResources(0, D3D10_COMMONSHADER_INPUT_RESOURCE_SLOT_COUNT, views);
    ID3D10Buffer* buffers[D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT] = {};
    d->VSSetConstantBuffers(0, D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT, buffers);
    d->GSSetConstantBuffers(0, D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT, buffers);
    d->PSSetConstantBuffers(0, D3D10_COMMONSHADER_CONSTANT_BUFFER_API_SLOT_COUNT, buffers);
    ID3D10SamplerState* samplers[D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT] = {};
    d->PSSetSamplers(0, D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT, samplers);
    d->GSSetSamplers(0, D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT, samplers);
    d->VSSetSamplers(0, D3D10_COMMONSHADER_SAMPLER_SLOT_COUNT, samplers);
    d->VSSetShader(nullptr);
    d->GSSetShader(nullptr);
    d->PSSetShader(nullptr);
    d->IASetInputLayout(nullptr);
    d->OMSetBlendState(nullptr, nullptr, 0);
    d->OMSetDepthStencilState(nullptr, 0);
    ID3D10RenderTargetView* targets[D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT] = {};
    d->OMSetRenderTargets(D3D10_SIMULTANEOUS_RENDER_TARGET_COUNT, targets, nullptr);
    // The registry skips bindings it believes unchanged. The shaders and input layout have just
    // been removed, so it has to be told that its memory no longer matches the device.
    if (g_shaderRegistry)
        g_shaderRegistry->bindingInvalidated = 1;
}

void CGraRenderState::beginPassOnDevice()
{
    ID3D10Device* d = device();
    if (!d)
        return;
    // Nothing of the last pass stays bound.
    unbindDevice();
    applyViewport(viewportRect.left, viewportRect.top, viewportRect.right, viewportRect.bottom);
    // Up to the highest slot in use, so a target after an empty slot still
    // gets bound (the empty slot binds nothing).
    ID3D10RenderTargetView* views[kDrawColorTargets] = {};
    // With targets in slots 0 and 2 only, the count ends at 3 and the view in slot 1 stays null.
    UINT count = 0;
    for (u32 k = 0; k < kDrawColorTargets; ++k) {
        if (colorTargets[k]) {
            views[k] = colorTargets[k]->renderTargetView;
            count = k + 1;
        }
    }
    // A depth-only pass binds one empty colour slot beside the depth view.
    if (count == 0 && depthTarget)
        count = 1;
    d->OMSetRenderTargets(count, views, depthTarget ? depthTarget->depthStencilView : nullptr);
    // The first draw of the pass applies every state again.
    appliedState.a = appliedState.b = 0xffffffffu;
    // unbindDevice has removed the depth-stencil state, so keeping the old bits would let
    // applyState skip a state that is no longer bound.
    appliedState.tail = 0xffff;
}

void CGraRenderState::clearTargets(u8 clearColor, u8 clearDepth, u32 colour, f32 depth, u8 stencil)
{
    ID3D10Device* d = device();
    if (!d)
        return;
    if (clearColor) {
        // Each byte becomes 0 to 1: 0xff0000ff gives red 1, green 0, blue 0 and alpha 1. All the
        // colour targets get the same colour.
        const float rgba[4] = {f32(colour & 0xff) / 255.f, f32((colour >> 8) & 0xff) / 255.f,
                               f32((colour >> 16) & 0xff) / 255.f, f32((colour >> 24) & 0xff) / 255.f};
        // A target without a view (its device objects are being remade) is
        // skipped: the remaking happens on this same thread, so waiting for
        // it here could never end.
        for (CGraRenderTarget* t : colorTargets)
            if (t && t->renderTargetView)
                d->ClearRenderTargetView(t->renderTargetView, rgba);
    }
    // The depth flag clears the stencil as well; there is no separate flag for it.
    if (clearDepth && depthTarget && depthTarget->depthStencilView)
        d->ClearDepthStencilView(depthTarget->depthStencilView, D3D10_CLEAR_DEPTH | D3D10_CLEAR_STENCIL, depth, stencil);
}

void CGraRenderState::endPassOnDevice()
{
    unbindDevice();
}

void CGraRenderState::storeClipRect(f32 left, f32 top, f32 right, f32 bottom)
{
    // GraRect keeps left and right together, so the order differs from the parameters.
    clipRect = {left, right, top, bottom};
}

void CGraRenderState::storeViewport(f32 left, f32 top, f32 right, f32 bottom)
{
    viewportRect = {left, right, top, bottom};
}

void CGraRenderState::flushDevice(u32, u32 mode)
{
    if (ID3D10Device* d = device(); d && (mode == 1 || mode == 2))
        d->Flush();
}

std::shared_ptr<CShaderProgram> CGraRenderState::bindDrawProgram(CGraConstBlock* block, u32 vertexLayout, bool perVertex)
{
    ID3D10Device* d = device();
    if (!d || !block || !g_shaderRegistry)
        return nullptr;
    // boundProgram is set even when the registry refuses the block, so callers must go by the
    // returned pointer before drawing.
    const bool applied = g_shaderRegistry->bindProgram(d, block, vertexLayout, perVertex);
    boundProgram = block->program;
    return applied ? boundProgram : nullptr;
}

// Needs a successful bindDrawProgram first: the stride comes from the layout last used with the
// bound program.
void CGraRenderState::drawVertices(u32 primitive, const void* vertices, u32 vertexCount)
{
    ID3D10Device* d = device();
    if (!d || !boundProgram || !boundProgram->lastLayout || primitive > kDrawPrimitiveLast)
        return;
    // In 64 bits: stride x count must not wrap round to something small.
    const u64 size = u64(boundProgram->lastLayout->stride) * vertexCount;
    // The limit itself is refused, so the narrowing to u32 below loses nothing. A null vertex
    // pointer is accepted only when there are no bytes to copy.
    if (size >= kScratchLimit || (size && !vertices))
        return;
    // A scratch buffer of the size, filled with the vertices.
    ID3D10Buffer* buffer = nullptr;
    g_graMgr->getScratchVertexBuffer(&buffer, u32(size));
    if (!buffer)
        return;
    void* mapped = nullptr;
    // Discarding gives fresh memory, so data an earlier draw may still be reading is not
    // overwritten.
    if (FAILED(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped))) {
        buffer->Release();
        return;
    }
    // memcpy must not be given a null pointer, even for zero bytes.
    if (size)
        std::memcpy(mapped, vertices, std::size_t(size));
    buffer->Unmap();
    // Up to 65,535 vertices draw through the shared index buffer.
    CGraIndexBuffer* indices = vertexCount <= 65535 ? g_sharedIndexBuffer : nullptr;
    // Held across the draw, so the shared buffer cannot go away during it. Larger draws pass null
    // instead.
    if (indices)
        indices->addRef();
    d->IASetPrimitiveTopology(kTopologies[primitive]);
    boundProgram->draw(d, buffer, vertexCount, indices, 0);
    if (indices)
        indices->release();
    buffer->Release();
}
