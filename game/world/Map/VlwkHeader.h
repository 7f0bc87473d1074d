#pragma once
// The 40-byte head of an area file "%s.vlwk": ten little-endian words, no
// magic. Words 0 and 1 are the area's start position (the map-reset script
// function reads them); the rest are the section counts and the grid size.

#include "Core/Types.h"

struct VlwkHeader {
    static constexpr u32 kSize = 40;

    i32 startX = 0;
    i32 startY = 0;
    u32 wallSegmentCount = 0;  // A
    u32 objectRecordCount = 0; // B
    u32 placementSetCount = 0; // C
    u32 imageCount = 0;        // D
    u32 imageBankSize = 0;     // E, the 8-byte head included
    u32 spriteRecordCount = 0; // F
    u32 width = 0;             // W, in 256-pixel blocks
    u32 height = 0;            // H

    static VlwkHeader parse(const u8* bytes);
    void write(u8* bytes) const;
};
