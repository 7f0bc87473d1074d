#pragma once
// The .plf bitmap font as the message windows read it: 32 bytes that are not
// read, an 8-byte header (byte 1 twice the cell width, byte 2 the square cell
// size in texels, a u16 glyph count at 6), then 8-byte glyph entries (u16 u,
// u16 v, u32 code point) sorted by code point.

#include "Core/Types.h"

#include <string>

struct PlfHeader {
    static constexpr u64 kFileHeaderOffset = 32;
    static constexpr u64 kHeaderSize = 8;
    static constexpr u64 kGlyphEntrySize = 8;

    u8 byte0 = 0;
    u8 doubleCellWidth = 0; // header byte 1
    u8 cellSize = 0;        // header byte 2
    u16 glyphCount = 0;
};

struct PlfGlyphEntry {
    u16 u = 0;
    u16 v = 0;
    u32 code = 0;
};

// Glyph entry `index` of the entries that start at `entries`.
PlfGlyphEntry readPlfGlyphEntry(const u8* entries, u32 index);

// Reads and checks the header at `header` with `available` bytes from there
// to the end of the data: every glyph entry must lie inside, the codes must
// ascend strictly (the lookup bisects), header byte 1 must be at least 2 (half
// of it divides the drawn width) and the cell size at least 1. On failure
// `why` says what is wrong.
bool readPlfHeader(const u8* header, u64 available, PlfHeader& out, std::string* why = nullptr);
