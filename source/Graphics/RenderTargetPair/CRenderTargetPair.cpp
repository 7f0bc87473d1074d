/*
 * Builds a colour and a depth target and gives each a pool texture through g_textureMgr, so that
 * both can be sampled later.
 */
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"

#include "Graphics/Texture/CGraTextureMgr.h"

CRenderTargetPair::CRenderTargetPair(u8 flag)
{
    create(flag);
}

CRenderTargetPair::~CRenderTargetPair()
{
    colorTarget.release();
    depthTarget.release();
    depthTexture.reset();
    colorTexture.reset();
}

void CRenderTargetPair::create(u8)
{
    colorTarget.createColorWithPitch(0, kWidth, kHeight, kTextureWidth);
    // Without a texture manager the target is still made, but its texture reference is left as it
    // was.
    if (g_textureMgr)
        g_textureMgr->createTextureForTarget(&colorTexture, &colorTarget, kTextureWidth, kTextureHeight,
            "render_target_color");
    depthTarget.createDepth(0, kWidth, kHeight);
    if (g_textureMgr)
        g_textureMgr->createTextureForTarget(&depthTexture, &depthTarget, kTextureWidth, kTextureHeight,
            "render_target_depth");
}
