#pragma once
// What the device side of execution keeps between commands: the targets of
// the last targets command, the stored viewport and clip rectangles, the
// render-state bits last applied and the program of the last draw.

#include "Graphics/DrawContext/DrawCommand.h"
#include "Graphics/DrawContext/RenderStateBits.h"

#include <memory>

class CGraRenderTarget;
class CShaderProgram;

struct GraRect {
    f32 left, right, top, bottom;
};

class CGraRenderStateBase {
public:
    // Both rectangles cover the graphics manager's whole back buffer.
    CGraRenderStateBase();
    virtual ~CGraRenderStateBase() = default;
    CGraRenderStateBase(const CGraRenderStateBase&) = delete;
    CGraRenderStateBase& operator=(const CGraRenderStateBase&) = delete;

    virtual void applyViewport(f32 left, f32 top, f32 right, f32 bottom) = 0;

    CGraRenderTarget* colorTargets[kDrawColorTargets] = {};
    CGraRenderTarget* depthTarget = nullptr;
    GraRect viewportRect{};
    GraRect clipRect{};
    RenderStateBits appliedState;
    std::shared_ptr<CShaderProgram> boundProgram;
};
