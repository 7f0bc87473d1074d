#pragma once
// The device side of executing a draw list: render states from the packed
// bits (applied only when they change), pass begin, clear and end, and one
// recorded vertex list drawn through a scratch vertex buffer.

#include "Graphics/DrawContext/CGraRenderStateBase.h"

class CGraConstBlock;

class CGraRenderState : public CGraRenderStateBase {
public:
    CGraRenderState();

    // One device viewport, corners truncated to whole pixels, depth 0 to 1.
    void applyViewport(f32 left, f32 top, f32 right, f32 bottom) override;
    // Binds the depth-stencil and rasteriser states of `bits` where they
    // differ from what was last applied; a part the device refuses stays
    // marked as not applied, so the next draw tries again.
    void applyState(const RenderStateBits* bits);
    // Unbinds everything, binds the stored viewport and the targets, and
    // forgets the applied state so the first draw applies both parts.
    void beginPassOnDevice();
    // Colour is packed RGBA with red in the low byte.
    void clearTargets(u8 clearColor, u8 clearDepth, u32 colour, f32 depth, u8 stencil);
    // Unbinds everything; targets, viewport and applied state stay as they are.
    void endPassOnDevice();
    void storeClipRect(f32 left, f32 top, f32 right, f32 bottom);
    void storeViewport(f32 left, f32 top, f32 right, f32 bottom);
    // Flushes the device for mode 1 or 2; the first word is not read.
    void flushDevice(u32 unused, u32 mode);
    // Binds the block's program, constants and textures; the program, or
    // null when the block could not be applied (the draw is then skipped).
    std::shared_ptr<CShaderProgram> bindDrawProgram(CGraConstBlock* block, u32 vertexLayout, bool perVertex);
    // Copies the vertices into a scratch buffer and draws them, through the
    // shared sequential index buffer up to 65,535 vertices. Skipped for 4 MB
    // and more, or when no buffer can be had or mapped.
    void drawVertices(u32 primitive, const void* vertices, u32 vertexCount);

    // Counted for tests: how often each state part reached the device.
    u32 depthStencilApplies = 0;
    u32 rasterizerApplies = 0;

private:
    void unbindDevice();
};
