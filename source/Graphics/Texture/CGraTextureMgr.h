#pragma once
// The one pool of textures: 16385 objects made at start, 16384 of them handed
// out; creating a texture allocates no object, only its pixels and device
// objects.

#include "Core/File/RefPtr.h"
#include "Graphics/Texture/CGraTexture.h"

#include <memory>

class CGraRenderTargetWin;

class CGraTextureMgr {
public:
    static constexpr u32 kObjects = 16385;
    static constexpr u32 kUsable = 16384;

    CGraTextureMgr();
    ~CGraTextureMgr();
    CGraTextureMgr(const CGraTextureMgr&) = delete;
    CGraTextureMgr& operator=(const CGraTextureMgr&) = delete;

    void createTexture(RefPtr<CGraResource>* out, void* pixels, void* palette, u32 paletteCount, i32 width, i32 height,
        u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1,
        u8 dynamicUsage, u32 extra2);
    void createTextureNoPalette(RefPtr<CGraResource>* out, void* pixels, i32 width, i32 height, u32 byteSize,
        u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u8 dynamicUsage);
    // `size` is the file image's length: the readers never read past it.
    void createTextureFromImage(RefPtr<CGraResource>* out, const void* fileImage, u64 size, const char* name);
    void createTextureForTarget(RefPtr<CGraResource>* out, CGraRenderTargetWin* target, u32 width, u32 height,
        const char* name);
    void returnToPool(CGraTexture* texture);
    void sweep();

    u32 freeCount() const;
    CGraTexture* object(u32 i) { return i < kObjects ? &m_objects[i] : nullptr; }

private:
    CGraTexture* take();

    std::unique_ptr<CGraTexture[]> m_objects;
    CGraTexture m_freeList;
    CGraTexture m_usedList;
};

extern CGraTextureMgr* g_textureMgr;

// Bytes of pixel data a decoded image holds.
class CImageReader;
u32 imageDataSize(const CImageReader& reader);
