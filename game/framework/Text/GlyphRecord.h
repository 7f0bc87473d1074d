#pragma once

#include "Core/Types.h"

// One laid-out character of a message window. A record with code point 0
// ends the drawing of the window for the frame.
struct GlyphRecord {
    u32 code = 0;
    i32 x = 0;
    i32 y = 0;
    // Kept as the window's f32 depth: it is the sprite's sort key, and the
    // windows use fractional depths (0.79, 0.81) to order against each other.
    f32 depth = 0.0f;
    i32 width = 0;
    i32 height = 0;
    i32 u = 0;
    i32 v = 0;
    // alpha << 24 | blue << 16 | green << 8 | red.
    u32 colour = 0;
};

inline u32 packGlyphColour(i32 red, i32 green, i32 blue, i32 alpha)
{
    return (u32(alpha) & 0xFF) << 24 | (u32(blue) & 0xFF) << 16 | (u32(green) & 0xFF) << 8 | (u32(red) & 0xFF);
}
