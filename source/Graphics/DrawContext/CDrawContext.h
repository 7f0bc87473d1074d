#pragma once
// The one recorder of a frame's drawing. Nothing reaches the device while a
// frame is recorded: target bindings, pass begins with their clears, pass
// ends, viewports, clip rectangles and draws become commands in a list; at
// the end of a scene's draw the runs of draws between state commands are
// sorted by their keys and the list is executed and emptied.
//
// Callers set the recording state by writing the public fields (state bits,
// matrices with matricesDirty, program, layout, textures, sampler mode,
// explicit constant block, clear values, sort type) and record through the
// operations.

#include "Graphics/DrawContext/CGraRenderState.h"
#include "Graphics/DrawContext/DrawCommandStore.h"
#include "Graphics/DrawContext/DrawMatrixBlock.h"

#include "Core/File/RefPtr.h"
#include "Core/Math/Mtx44.h"
#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraResource.h"

#include <memory>
#include <vector>

class CDrawContext : public CGraRenderState {
public:
    static constexpr u32 kTextureSlots = 16;

    CDrawContext();
    ~CDrawContext() override;

    // Slots above 5 do not exist and are ignored.
    void setColorTarget(CGraRenderTarget* target, u32 slot);
    void setDepthTarget(CGraRenderTarget* target);
    void setClearFlags(u8 clearColor, u8 clearDepth);
    // Records the targets when they changed since the last pass begin, then
    // the pass begin with the clear values and flags (the flags are used up).
    void beginPass();
    void endPass();
    // Inside a pass the device viewport changes at once; outside, the stored
    // one that the next pass begin applies.
    void setViewport(i32 x, i32 y, i32 width, i32 height);
    void setClipRect(i32 x, i32 y, i32 width, i32 height);
    // The low four bits of each index and the two masks go into `state`.
    void setStencil(u32 func, u32 failOp, u32 depthFailOp, u32 passOp, u8 readMask, u8 writeMask);
    // Records one draw of `vertexCount` vertices, which must stay valid until
    // the list is executed; the vertex layout gives the stride. Nothing is
    // recorded without a program (and no explicit block), when the pool has
    // no constant block, or for a primitive code above 6.
    void draw(f32 key2, f32 key1, const void* vertices, u32 stride, u32 vertexCount, u32 primitive);
    // Sorts, runs and empties the list; `state` goes back to the defaults.
    void execute();
    // Starts a new recording: commands, runs, pass, textures, program and
    // matrix blocks are dropped; the other recording state stays.
    void reset();
    void reserveCommands(u32 count);

    // Internal steps, open for the executors and tests.
    DrawCommand* appendCommand(u32 opcode);
    void closeSortRange();
    void pushMatrixBlock();
    void emitTargets();
    void executeTargets(const DrawCommand& command);
    void executeDraw(const DrawCommand& command);
    void executeMeshDraw(const DrawCommand& command);
    void executeMatrixHook(const DrawCommand& command);

    DrawCommandStore& store() { return *currentStore; }
    const DrawCommandStore& store() const { return *currentStore; }

    RenderStateBits state;
    Mtx44 viewMatrix;
    Mtx44 projectionMatrix;
    Mtx44 worldMatrix;
    u32 samplerFilter = 0;  // 0 point, 1 linear
    u32 samplerAddress = 0; // 0 clamp, 1 wrap, 2 border
    RefPtr<CGraConstBlock> constBlock; // explicit block of the following draws
    std::vector<DrawMatrixBlock> matrixBlocks;
    u8 matricesDirty = 1;
    u32 clearColor = 0;
    f32 clearDepth = 0.f;
    u32 clearStencil = 0;
    CGraRenderTarget* requestedDepthTarget = nullptr;
    CGraRenderTarget* requestedColorTargets[kDrawColorTargets] = {};
    std::shared_ptr<CShaderProgram> program;
    u32 vertexLayout = 0;
    RefPtr<CGraResource> textures[kTextureSlots];
    u8 targetsDirty = 0;
    u8 clearColorFlag = 0;
    u8 clearDepthFlag = 0;
    DrawCommandStore* currentStore;
    DrawCommandStore stores[1];
    u32 storeIndex = 0;
    u32 sortType = 0; // given to each run when it is closed

private:
    void executeCommand(const DrawCommand& command);
    void writeMatrices(CGraConstBlock* block, const DrawMatrixBlock& m, const Mtx44& world);

    std::vector<DrawCommand*> m_order; // execution order, reused from frame to frame
};
