/*
 * Supplies the default texture source, which makes no texture, and installs it in the global hook.
 */
#include "Pixie/PixieTextureSource.h"

#include "Graphics/CGraResource.h"

PixieCreateTextureFn g_pixieCreateTexture = &pixieCreateNoTexture;

void pixieCreateNoTexture(RefPtr<CGraResource>* out, void*, u32*, u32, i32, i32, u32, u32, u8, const char*, u32, u8,
    u32, u8, u32)
{
    if (out)
        out->reset();
}
