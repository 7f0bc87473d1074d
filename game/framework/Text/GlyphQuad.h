#pragma once

#include "Core/Types.h"

class CGraResource;

// One glyph sprite ready for the screen view: where it goes on the logical
// screen, which cell of the font texture it shows, its colour. Blend preset 1
// (alpha blending) for all of them.
struct GlyphQuad {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
    f32 width = 0.0f;
    f32 height = 0.0f;
    f32 srcX = 0.0f;
    f32 srcY = 0.0f;
    f32 srcWidth = 0.0f;
    f32 srcHeight = 0.0f;
    u32 colour = 0;
    CGraResource* texture = nullptr;
};

inline constexpr i32 kGlyphBlendPreset = 1;
