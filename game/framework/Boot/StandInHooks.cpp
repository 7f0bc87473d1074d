/*
 * Connects the system hook table to the graphics utility, Pixie and draw-context code, filling
 * only the entries that are still empty. Services that registered earlier keep their hooks, and a
 * repeated call changes nothing. Pixie's texture requests pass through a forwarder that looks for
 * the texture pool at each call, so it can be installed before the pool exists.
 */
#include "framework/Boot/StandInHooks.h"

#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Util/CGraUtil.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieSystem.h"
#include "Pixie/PixieTextureSource.h"
#include "framework/App/SystemHooks.h"

namespace {

// Animation textures come from the texture pool once it exists.
void pixieTextureFromPool(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32 paletteCount, i32 width,
    i32 height, u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1,
    u8 dynamicUsage, u32 extra2)
{
    // Without a pool the caller gets an empty reference, not a stale one.
    if (!g_textureMgr) {
        out->reset();
        return;
    }
    g_textureMgr->createTexture(out, pixels, palette, paletteCount, width, height, byteSize, formatCode, kind, name,
        ownFlags, callerBuffers, extra1, dynamicUsage, extra2);
}

} // namespace

void installStandInHooks()
{
    SystemHooks& h = g_systemHooks;
    if (!h.graUtilInit)
        h.graUtilInit = [] { graUtilInit(); };
    if (!h.pixieInit)
        h.pixieInit = [] { pixieInit(nullptr); };
    if (!h.pixieFrame)
        h.pixieFrame = &pixieFrame;
    if (!h.setPixieTimeScale)
        h.setPixieTimeScale = [](f32 scale) { g_pixieTimeScale = scale; };
    if (!h.createDrawContext)
        h.createDrawContext = [] { return new CDrawContext(); };
    if (!h.deleteDrawContext)
        h.deleteDrawContext = [](CDrawContext* c) { delete c; };
    // This hook's unclaimed state is a placeholder function, not null, hence the comparison.
    if (g_pixieCreateTexture == &pixieCreateNoTexture)
        g_pixieCreateTexture = &pixieTextureFromPool;
}
