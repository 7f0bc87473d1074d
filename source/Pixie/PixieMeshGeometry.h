#pragma once
// Deformed quads: a grid of columns x rows cells over a part's source
// rectangle, each grid point and cell centre moved and recoloured by the
// mesh's vertices, drawn as four triangles per cell.

#include "Core/Types.h"
#include "Pixie/PxdLayout.h"

struct PixieMesh;
struct PixieVertex;

// True for a mesh that can be drawn: at least one column and one row, and
// no more grid points and centres than a mesh record holds.
bool pixieMeshUsable(const PixieMesh* mesh);

struct PixieMeshPoint {
    f32 x = 0, y = 0, u = 0, v = 0;
    u8 colour[4] = {}; // red, green, blue, alpha
};

// A mesh at one frame of a stretch.
struct PixieMeshFrame {
    u32 columns = 0;
    u32 rows = 0;
    PixieMeshPoint points[pxd::kMeshMaxVertices];
};

// `a` alone without `b`; blended at weight p when both have the same grid.
// False (nothing to draw) when a is not usable or the grids differ.
bool pixieInterpolateMesh(const PixieMesh* a, const PixieMesh* b, bool hasNext, f32 p, PixieMeshFrame& out);

// The part's rectangle in its own space and its texture coordinates.
struct PixieQuadFrame {
    f32 w = 0, h = 0;   // source width and height
    f32 px = 0, py = 0; // pivot
    f32 uL = 0, uR = 0, vT = 0, vB = 0; // source edges in texels, mirrors applied
    f32 texWidth = 256, texHeight = 256;
};

// columns x rows x 12 vertices, positions through `world`. `corners` are the
// part's corner colours (top-left, top-right, bottom-left, bottom-right);
// with `meshColourAlone` the mesh colours are used as they are.
void pixieMeshVertices(PixieVertex* out, const PixieMeshFrame& mesh, const PixieQuadFrame& q, const u32 corners[4],
    bool meshColourAlone, const f32 world[16], f32 depth);
