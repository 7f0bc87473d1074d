#pragma once
// The graphics resource table as the file-backed resources reach it: the
// textures by id and the list of loaded animation data ids. The table is
// built separately; until it registers these, loaded textures and animation
// ids are simply not entered anywhere.

#include "Core/Types.h"

class CGraResource;

struct GraResTableLink {
    // Takes the table's own reference; an id that has an entry keeps it.
    void (*addTexture)(i32 id, CGraResource* texture) = nullptr;
    void (*removeTexture)(i32 id) = nullptr;
    void (*addAnimationId)(i32 id) = nullptr;
    void (*removeAnimationId)(i32 id) = nullptr;
};

extern GraResTableLink g_graResTableLink;
