#pragma once
// One visible part of one frame (scratch memory, zeroed when made): what it
// shows, its resolved settings, its vertices and the region and origin that
// the list building publishes.

#include "Core/Types.h"

struct PixieDrawNode;
struct PixieMesh;
struct PixieMarkerRecord;
struct PixiePartKeyframe;
struct PixieSecondTextureRecord;
class PixieTextureElement;

struct PixieVertex {
    f32 x, y, z;
    u8 colour[4];
    f32 u, v;
};
static_assert(sizeof(PixieVertex) == 24);

struct PixiePartState {
    PixieTextureElement* texture;
    PixieDrawNode* node;
    i8 filter;
    u8 interpolation;
    u8 blend;
    u8 spare;
    u32 vertexColours[4];
    f32 region[8]; // four corners {x, y}, or centre {x, y} and the radius twice
    f32 originX, originY, originDepth;
    u64 name;
    PixieVertex* vertices;
    f32 depth;
    i16 textureWidth, textureHeight;
    const PixiePartKeyframe* keyframe;
    const PixieMesh* mesh;
    const PixiePartKeyframe* nextKeyframe;
    const PixieMesh* nextMesh;
    const PixieMarkerRecord* marker;
    PixieTextureElement* secondTexture;
    const PixieSecondTextureRecord* secondTextureRecord;
    i32 priority;
};
