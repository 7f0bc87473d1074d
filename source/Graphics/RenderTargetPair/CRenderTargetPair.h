#pragma once
// A colour and a depth target of the 960 x 544 logical screen, each with a
// texture that later passes sample. The device textures are 1024 x 544 (the
// next power of two in width), so the picture fills the left 960/1024 of the
// texture; the targets themselves still report 960 x 544.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/CGraResource.h"

class CRenderTargetPair {
public:
    static constexpr i32 kWidth = 960;
    static constexpr i32 kHeight = 544;
    static constexpr u32 kTextureWidth = 1024;
    static constexpr u32 kTextureHeight = 544;

    explicit CRenderTargetPair(u8 flag);
    ~CRenderTargetPair();
    CRenderTargetPair(const CRenderTargetPair&) = delete;
    CRenderTargetPair& operator=(const CRenderTargetPair&) = delete;

    // The flag is accepted for the callers' sake; every pair is made alike.
    void create(u8 flag);

    CGraRenderTarget colorTarget;
    CGraRenderTarget depthTarget;
    RefPtr<CGraResource> colorTexture;
    RefPtr<CGraResource> depthTexture;
};
