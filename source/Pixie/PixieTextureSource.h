#pragma once
// Where animation textures come from: the texture pool's createTexture, with
// its argument list. Until the pool installs itself here the source makes
// nothing, and every animation part draws without a texture. Tests install
// their own.
//
// The created texture takes over `pixels` and `palette` (callerBuffers 1,
// ownFlags 3). When *out stays null the caller still owns both and frees them.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

class CGraResource;

using PixieCreateTextureFn = void (*)(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32 paletteCount,
    i32 width, i32 height, u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers,
    u32 extra1, u8 dynamicUsage, u32 extra2);

extern PixieCreateTextureFn g_pixieCreateTexture;

// The default source: sets *out to null.
void pixieCreateNoTexture(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32 paletteCount, i32 width,
    i32 height, u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1,
    u8 dynamicUsage, u32 extra2);
