#pragma once
// One darkness filter: a large texture laid over part of the map, centred on
// a map point, faded in and out by scripts.

#include "Core/Types.h"

class CTextureFile;

struct DarknessFilter {
    CTextureFile* texture = nullptr; // holds one reference of the resource
    f32 x = 0.0f;
    f32 y = 0.0f;
    i32 rotation = 0;
    i32 id = -1;
    i32 param = -1; // kept for the script that set it
    i32 variant = -1;
    i32 alpha = 255;
    i32 alphaTarget = 0;
    i32 alphaStep = 0; // not reset when a filter is emptied
    i32 fadeFrames = 0;

    // The empty values of a slot; the step of the last fade stays.
    void makeEmpty()
    {
        const i32 step = alphaStep;
        *this = DarknessFilter{};
        alphaStep = step;
    }
};
