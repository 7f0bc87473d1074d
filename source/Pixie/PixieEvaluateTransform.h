#pragma once
// The transforms of a frame's nodes: each node interpolated between its keys,
// its local scale-rotate-translate matrix composed with its parent's world
// matrix (row vectors), and its corner colours multiplied by its parent's.

#include "Core/Types.h"

struct PixieDrawNode;
struct PixieNodeKey;

// The node's values at its current frame, with its own interpolation kind.
PixieNodeKey pixieInterpolateNode(const PixieDrawNode& node);
// scale(sx, sy, 1) x rotation(r) x translation(x, y, 0), row-major.
void pixieLocalMatrix(const PixieNodeKey& key, f32 out[16]);
void pixieMultiply(const f32 a[16], const f32 b[16], f32 out[16]);
// (x, y, z, 1) x m.
void pixieTransformPoint(const f32 m[16], f32 x, f32 y, f32 z, f32 out[3]);
// Each byte times the parent's byte / 255.
u32 pixieModulateColour(u32 colour, u32 parent);
// In order, so a parent is always done before its children.
void pixieComposeNodes(PixieDrawNode* const* nodes, i32 count);
