#pragma once
// The fixed per-character metrics of the two font kinds: the advances of the
// printable ASCII characters 0x20..0x7D and the fine offsets that line single
// characters up inside their cells.

#include "Core/Types.h"

inline constexpr u32 kFirstTableChar = 0x20;
inline constexpr u32 kLastTableChar = 0x7D;
inline constexpr u32 kTableChars = kLastTableChar - kFirstTableChar + 1; // 94

inline bool inWidthTable(u32 code) { return code >= kFirstTableChar && code <= kLastTableChar; }

// The advance of `code` (0x20..0x7D) at scale 1 in the narrow or the wide font.
i32 tableAdvance(u32 code, bool wide);

// Offsets of a character inside its cell: dx a fraction of the cell width
// (moves left), dy a fraction of half the cell size (moves down).
struct GlyphFineOffset {
    f32 dx = 0.0f;
    f32 dy = 0.0f;
};
GlyphFineOffset glyphFineOffset(u32 code, bool wide);
