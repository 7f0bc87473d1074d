#pragma once

#include "Core/Types.h"

// A colour or depth-stencil surface that a draw context binds.
class CGraRenderTargetBase {
public:
    virtual ~CGraRenderTargetBase() = default;
    virtual void createColor(i32 formatIndex, i32 width, i32 height, u32 extra1, u32 extra2) = 0;
    virtual void createDepth(i32 formatIndex, i32 width, i32 height, u32 extra1, u32 extra2) = 0;
    virtual void release() = 0;
    virtual u32 reservedQuery() = 0;
};
