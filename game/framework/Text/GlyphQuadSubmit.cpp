#include "framework/Text/GlyphQuadSubmit.h"

// TODO(screen view): each quad becomes CScreenView::drawSpriteQuad(x, y, z,
// width, height, texture, srcX, srcY, srcWidth, srcHeight, colour,
// kGlyphBlendPreset) on g_screenView once the screen view exists; until then
// the quads stay in CMessageWindowMgr::glyphQuads and nothing reaches the
// draw context.
void submitGlyphQuads(const std::vector<GlyphQuad>& quads) { (void)quads; }
