#pragma once
// The eight directions as numeric-keypad codes (8 up, 2 down, 4 left, 6 right,
// 7 up-left, 9 up-right, 1 down-left, 3 down-right) on the logical screen,
// where y grows downward. Angles are degrees from "down" (0) through "left"
// (90), "up" (180) and "right" (270): clockwise on the screen.

#include "Core/Types.h"

struct DirVector {
    f32 x;
    f32 y;
};

// The constant unit vector of a code; null for 0, 5, negatives and 10 or more.
// Diagonals are exactly 0.7071f, not 1/sqrt(2).
const DirVector* getDirVector(i32 code);

// The angle of a code in degrees; -1.0 for an invalid code.
f32 getDirAngle(i32 code);

// The code nearest to a vector; a zero vector is "down" (2).
i32 vectorToDir(f32 x, f32 y);

// The angle (degrees) of the code nearest to `radians`. The sectors are
// offset by 27.5 degrees rather than half a sector, so their boundaries lie
// at 17.5, 62.5, 107.5, ... degrees; the game's movement feel depends on it.
f32 snapDirAngle(f32 radians);
