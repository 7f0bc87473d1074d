#pragma once
// The window of a placement pass in map pixels, bounds included. A width or
// height of -1 is the empty window: the pass takes away everything it placed.

#include "Core/Types.h"

namespace mapplacement {

struct Window {
    Window(i32 x, i32 y, i32 w, i32 h) : x(x), y(y), right(i64(x) + w), bottom(i64(y) + h), empty(w == -1 || h == -1) {}

    // Records' positions are whole numbers, characters' are compared as floats.
    bool contains(i32 px, i32 py) const { return px >= x && px <= right && py >= y && py <= bottom; }
    bool contains(f32 px, f32 py) const
    {
        return px >= f32(x) && px <= f32(right) && py >= f32(y) && py <= f32(bottom);
    }
    // A set's rectangle meets the window.
    bool meets(i32 left, i32 top, i32 setRight, i32 setBottom) const
    {
        return left <= right && top <= bottom && x <= setRight && y <= setBottom;
    }

    i32 x;
    i32 y;
    i64 right;
    i64 bottom;
    bool empty;
};

} // namespace mapplacement
