#pragma once
// Hands a frame's glyph quads to the screen view as sprite quads.

#include "framework/Text/GlyphQuad.h"

#include <vector>

void submitGlyphQuads(const std::vector<GlyphQuad>& quads);
