#pragma once
// A transform node of one frame (scratch memory): the two keyframes a part is
// between, its interpolated world matrix and colours. The instance's root
// node has no parent and equal keys from the instance's placement.

#include "Core/Types.h"

struct PixieNodeKey {
    f32 frame = 0;
    f32 x = 0, y = 0;
    f32 scaleX = 1, scaleY = 1; // factors
    f32 rotation = 0;           // radians
    u32 colours[4] = {};        // RGBA, red in the low byte, per corner
};

struct PixieDrawNode {
    f32 world[16] = {}; // row-major, row vectors
    PixieNodeKey keyA;
    PixieNodeKey keyB;
    f32 currentFrame = 0;
    PixieDrawNode* parent = nullptr;
    u16 noColourInherit = 0;
    u8 interpolation = 0;
    u8 spare = 0;
    u32 interpParam = 0;
    // Set by the transforms: the interpolated corner colours, times the
    // parent's unless noColourInherit (added for the part-tree evaluation).
    u32 colours[4] = {};
};
