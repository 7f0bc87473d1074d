#pragma once
// The reference-counted base of textures. The last release destroys the
// object ten frames later (or at once when marked so), so that draw commands
// recorded in the last frames never meet a freed texture.

#include "Core/Types.h"

namespace d3d10 {
class ID3D10ShaderResourceView;
}
class CGraRenderTargetWin;
class CGraResource;

// Set by the texture pool when it is built: takes a destroyed object back.
using GraReturnToPool = void (*)(CGraResource*);
extern GraReturnToPool g_graReturnToPool;

class CGraResource {
public:
    CGraResource() = default;
    virtual ~CGraResource();
    CGraResource(const CGraResource&) = delete;
    CGraResource& operator=(const CGraResource&) = delete;

    virtual void init() = 0;
    // Frees the owned CPU buffers and forgets the data and the target.
    virtual void releaseData();
    // The view a draw binds for this resource: its own by default.
    virtual d3d10::ID3D10ShaderResourceView* drawView() { return view; }

    // Both are null-safe (a member call on null is not, so they are static too).
    void addRef() { ++refCount; }
    void release();
    static void addRef(CGraResource* r)
    {
        if (r)
            r->addRef();
    }
    static void release(CGraResource* r)
    {
        if (r)
            r->release();
    }
    void destroyOrDefer();

    d3d10::ID3D10ShaderResourceView* view = nullptr;
    u32 format = 0;
    u32 formatCode = 0;
    CGraResource* prev = nullptr;
    CGraResource* next = nullptr;
    u32 refCount = 0;
    void* pixels = nullptr;
    u32* palette = nullptr;
    i32 paletteNumber = 0;
    u8 bitsPerPixel = 0;
    u8 destroyImmediately = 0;
    u16 poolId = 0;
    u32 rowBytes = 0; // 32 bits: a row of a wide 128-bit texture overflows 16
    u16 width = 0;
    u16 height = 0;
    u8 dynamicUsage = 0;
    CGraRenderTargetWin* target = nullptr;
    u16 pixelsOwned = 0;
    u16 paletteOwned = 0;
    char name[64] = {};
};
