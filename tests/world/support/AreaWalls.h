#pragma once
// A wall of an area description in one call: its layer (the movers it
// stops), its side (0 or 1 lets movers through one way, any other side
// neither) and its two ends.

#include "writers/AreaWriter.h"

#include <cstdint>

namespace worldtest {

inline tools::AreaWall areaWall(std::int32_t layer, std::int32_t side, std::int32_t x1, std::int32_t y1,
    std::int32_t x2, std::int32_t y2)
{
    tools::AreaWall w;
    w.layer = layer;
    w.side = side;
    w.x1 = x1;
    w.y1 = y1;
    w.x2 = x2;
    w.y2 = y2;
    return w;
}

} // namespace worldtest
