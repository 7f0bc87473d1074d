/*
 * Supplies the advance and the fine offset of a character for the narrow and the wide font, with
 * the caller's flag choosing the set. Advances come from two tables that share one index, the code
 * minus 0x20; offsets come from switches in which unlisted characters get zero. The values are
 * unscaled, so the caller applies cell size and scale.
 */
#include "framework/Text/GlyphMetrics.h"

namespace {

// Rows of 16 from the space; the last row ends at '}'.
constexpr i32 kNarrow[kTableChars] = {
    14, 4,  11, 23, 23, 20, 22, 7,  10, 11, 13, 15, 6,  14, 5,  16, //
    16, 11, 12, 15, 21, 15, 15, 14, 18, 14, 5,  7,  12, 17, 10, 11, //
    19, 17, 15, 19, 16, 18, 19, 26, 13, 14, 13, 15, 14, 19, 16, 16, //
    17, 18, 18, 12, 18, 16, 18, 21, 14, 21, 18, 14, 9,  12, 12, 16, //
    8,  15, 13, 15, 19, 15, 13, 16, 15, 9,  15, 18, 10, 22, 17, 16, //
    13, 14, 12, 10, 10, 17, 15, 19, 14, 14, 16, 12, 11, 12,
};
// Must keep the order of kNarrow, since one index serves both. A list that is too long does not
// compile, but one that is too short is silently filled up with zeros.
constexpr i32 kWide[kTableChars] = {
    7,  3, 7,  11, 11, 11, 9,  3, 7,  7,  10, 12, 4,  11, 4,  10, //
    10, 2, 10, 10, 11, 11, 10, 9, 10, 10, 3,  4,  9,  10, 9,  10, //
    10, 10, 8, 10, 9,  8,  7,  9, 8,  4,  7,  9,  7,  10, 9,  9,  //
    8,  9, 8,  8,  9,  9,  9,  10, 9, 9,  9,  6,  12, 6,  12, 13, //
    6,  10, 9, 10, 9,  10, 7,  9, 8,  4,  6,  9,  4,  10, 9,  10, //
    9,  9, 6,  9,  7,  9,  9,  10, 10, 10, 9,  12, 7,  12,
};

GlyphFineOffset narrowOffset(u32 c)
{
    switch (c) {
    case 'b':
    case 'd':
        return {0.0f, -0.1f};
    case 'f':
        return {0.0f, -0.2f};
    default:
        return {};
    }
}

// The values are fractions, not pixels: with a half cell size of 16, the 0.19 of 'g' moves it down
// by 3.04 at scale 1.
GlyphFineOffset wideOffset(u32 c)
{
    switch (c) {
    case '!':
        return {0.1f, 0.01f};
    case '%': case '6': case '7': case '8': case '9': case '<': case 'F': case 'H':
    case 'L': case 'P': case 'S': case '`': case 'f':
        return {0.025f, 0.0f};
    case '(': case ',': case '.': case '=': case 'J':
        return {0.05f, 0.0f};
    case '1': case ':': case ';':
        return {0.125f, 0.0f};
    case '?':
        return {0.025f, -0.01f};
    case 'I': case 'i': case 'l':
        return {0.1f, 0.0f};
    case 'Q':
        return {0.0f, 0.05f};
    case '[':
        return {0.075f, 0.0f};
    case 'e':
        return {0.0f, 0.01f};
    case 'g':
        return {0.0f, 0.19f};
    case 'h':
        return {0.025f, 0.025f};
    case 'j':
        return {0.15f, 0.05f};
    case 'o': case 'u': case 'w':
        return {0.0f, -0.02f};
    case 'p': case 'q':
        return {0.0f, 0.1f};
    case 'r':
        return {0.05f, -0.01f};
    case 's':
        return {0.025f, -0.02f};
    case 't':
        return {0.05f, -0.04f};
    case 'v':
        return {0.0f, -0.01f};
    case 'y':
        return {0.0f, 0.07f};
    default:
        return {};
    }
}

} // namespace

i32 tableAdvance(u32 code, bool wide)
{
    // Keeps the unsigned subtraction below from wrapping for codes under 0x20 and the index inside
    // the table. 'A' is 0x41 - 0x20 = 33, which gives 17 narrow and 10 wide.
    if (!inWidthTable(code))
        return 0;
    return (wide ? kWide : kNarrow)[code - kFirstTableChar];
}

GlyphFineOffset glyphFineOffset(u32 code, bool wide) { return wide ? wideOffset(code) : narrowOffset(code); }
