#pragma once
// Which 64-pixel triangles block light, for the light cone: 360 columns x 800
// rows, four bytes per cell (top, left, right, bottom), covering 90 x 200
// blocks from the map's origin.

#include "Core/Types.h"

#include <cstring>

struct MapLightGrid {
    static constexpr u32 kColumns = 360;
    static constexpr u32 kRows = 800;
    static constexpr u32 kCellBytes = 4;

    u8* cell(u32 column, u32 row) { return cells + (u64(row) * kColumns + column) * kCellBytes; }
    const u8* cell(u32 column, u32 row) const { return cells + (u64(row) * kColumns + column) * kCellBytes; }
    void clear() { std::memset(cells, 0, sizeof cells); }

    u8 cells[kColumns * kRows * kCellBytes] = {};
};
