#pragma once
// One hit region of an instance, from the manager's pool of 128-byte nodes.
// An instance's regions hang off its own head node, which also carries the
// mask of region indices present.

#include "Core/Types.h"

struct alignas(128) PixieRegionNode {
    PixieRegionNode* prev = nullptr;
    PixieRegionNode* next = nullptr;
    f32 originX = 0; // the part's origin in instance space, instance position included
    f32 originY = 0;
    // Top-left, top-right, bottom-left, bottom-right {x, y}, relative to the
    // instance position; a circle keeps its centre and then its radius twice.
    f32 corners[8] = {};
    i8 regionIndex = 0;
    i8 regionKind = 0; // 1 quadrilateral, 2 circle
    u16 regionMask = 0; // in the head only
};

static_assert(sizeof(PixieRegionNode) == 128);
