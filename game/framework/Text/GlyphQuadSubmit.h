#pragma once
// Hands a frame's glyph quads to the screen view as sprite quads.

#include "framework/Text/GlyphQuad.h"

#include <vector>

// One CScreenView::drawSpriteQuad per quad on g_screenView, in order; nothing
// without a screen view.
void submitGlyphQuads(const std::vector<GlyphQuad>& quads);
