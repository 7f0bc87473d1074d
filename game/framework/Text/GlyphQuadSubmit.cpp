#include "framework/Text/GlyphQuadSubmit.h"

#include "framework/Screen/CScreenView.h"

void submitGlyphQuads(const std::vector<GlyphQuad>& quads)
{
    CScreenView* view = g_screenView;
    if (!view)
        return;
    // Glyphs of one window share their font's texture: one reference per run.
    TextureRef texture;
    for (const GlyphQuad& q : quads) {
        if (texture.get() != q.texture)
            texture.assign(q.texture);
        view->drawSpriteQuad(q.x, q.y, q.z, q.width, q.height, texture, q.srcX, q.srcY, q.srcWidth, q.srcHeight,
            q.colour, kGlyphBlendPreset);
    }
}
