#pragma once
// One recorded request of the draw context: an opcode, its sequence number in
// the list, a payload that depends on the opcode and, for draws, the render
// state, the constant block (a counted reference) and the vertex layout.

#include "Graphics/DrawContext/RenderStateBits.h"

#include "Core/Types.h"

#include <memory>

class CDrawContext;
class CDrawMesh;
class CGraConstBlock;
class CGraRenderTarget;

enum DrawOpcode : u32 {
    kDrawOpDraw = 0,
    kDrawOpMesh = 1,
    kDrawOpClipRect = 4,
    kDrawOpMatrixHook = 5,
    kDrawOpFlush = 8,
    kDrawOpStoredViewport = 9,
    kDrawOpDeviceViewport = 10,
    kDrawOpTargets = 11,
    kDrawOpBeginPass = 12,
    kDrawOpEndPass = 13,
};

// Opcodes above this one are state commands: each closes the run of draws before it.
constexpr u32 kDrawOpLastUnsorted = 2;
constexpr u32 kDrawColorTargets = 6;

// Primitive codes of a draw; codes above kDrawPrimitiveLast are refused.
enum DrawPrimitive : u32 {
    kDrawLineList = 0,
    kDrawTriangleList = 1,
    kDrawTriangleStrip = 2,
    kDrawPrimitiveLast = 6,
};

using DrawCompletion = void (*)(CDrawContext* context, void* argument);

struct DrawPayloadDraw {
    f32 key1;
    f32 key2;
    u32 primitive;
    const void* vertices;
    u32 vertexCount;
};

struct DrawPayloadRect {
    i32 x, y, width, height;
};

struct DrawPayloadTargets {
    CGraRenderTarget* color[kDrawColorTargets];
    CGraRenderTarget* depth;
};

struct DrawPayloadPass {
    u32 clearColor; // packed RGBA, red in the low byte
    f32 clearDepth;
    u32 clearStencil; // low byte used
    u8 clearColorFlag;
    u8 clearDepthFlag;
};

struct DrawPayloadFlush {
    u32 argument;
    u32 mode;
};

struct DrawCommand {
    // Every word zero, no references held.
    DrawCommand();
    DrawCommand(const DrawCommand& other);
    DrawCommand(DrawCommand&& other) noexcept;
    DrawCommand& operator=(const DrawCommand& other);
    DrawCommand& operator=(DrawCommand&& other) noexcept;
    ~DrawCommand();

    // Takes over one reference the caller holds.
    void adoptConstBlock(CGraConstBlock* block);

    u32 opcode;
    u32 sequence;
    union {
        DrawPayloadTargets targets; // the largest first, so zeroing it zeroes all
        DrawPayloadDraw draw;
        DrawPayloadRect rect;
        DrawPayloadPass pass;
        DrawPayloadFlush flush;
    };
    DrawCompletion completion;
    void* completionArgument;
    RenderStateBits state;
    std::shared_ptr<CDrawMesh> mesh;
    CGraConstBlock* constBlock;
    u32 vertexLayout;
};
