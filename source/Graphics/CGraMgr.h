#pragma once
// The abstract graphics manager: the device, the back-buffer targets and the
// frame slots with their time stamps.

#include "Core/Types.h"

namespace d3d10 {
class ID3D10Device;
}
class CGraRenderTarget;
class CDrawContext;

class CGraMgr {
public:
    virtual ~CGraMgr() = default;
    virtual void bindBackBuffer(CDrawContext* ctx) = 0;
    virtual void flip(CDrawContext* ctx) = 0;
    virtual void onVBlank() = 0;
    virtual void idle() = 0;
    virtual f32 getSubmitLoad() = 0;
    virtual f32 getBuildLoad() = 0;

    d3d10::ID3D10Device* device = nullptr;
    CGraRenderTarget* colorTarget = nullptr;
    CGraRenderTarget* depthTarget = nullptr;
    i32 frameSlot = 0;
    i32 oldestSlot = 0;
    u64 frameStartTime[3] = {};
    u64 flipTime[3] = {};
    i32 windowWidth = 0;
    i32 windowHeight = 0;
};
