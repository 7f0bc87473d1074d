#pragma once
// A mouse area of a menu screen, inclusive on every side, in screen units.

#include "Core/Types.h"

struct MenuRect {
    i32 left = 0, top = 0, right = 0, bottom = 0;

    // The pointer lies inside.
    bool holdsPointer() const;
    // A primary click this frame inside.
    bool clicked() const;
};
