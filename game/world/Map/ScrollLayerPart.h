#pragma once
// One of the three copies of a scroll layer drawn side by side.

#include "Core/Types.h"

class CTextureFile;

struct ScrollLayerPart {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 depth = 0.0f;
    // One of its layer's textures, not owned; null: not drawn.
    CTextureFile* texture = nullptr;
    i32 textureIndex = 0;
};
