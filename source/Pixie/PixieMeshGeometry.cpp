/*
 * Turns a deformed-quad mesh into triangles in two steps. pixieInterpolateMesh checks the grid and
 * blends two keyframes' vertices into a PixieMeshFrame; pixieMeshVertices then places each point
 * on the part's rectangle, adds the mesh's offsets and writes the triangles. The second step does
 * no checks of its own, so it must be given a frame for which the first returned true.
 */
#include "Pixie/PixieMeshGeometry.h"

#include "Pixie/PixieEvaluateInterp.h"
#include "Pixie/PixieEvaluateTransform.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"

bool pixieMeshUsable(const PixieMesh* m)
{
    // Each side is bounded before vertexCount combines them, so huge sides are refused before any
    // arithmetic on them.
    if (!m || m->columns < 1 || m->rows < 1 || m->columns > pxd::kMeshMaxVertices || m->rows > pxd::kMeshMaxVertices)
        return false;
    return m->vertexCount() <= pxd::kMeshMaxVertices;
}

bool pixieInterpolateMesh(const PixieMesh* a, const PixieMesh* b, bool hasNext, f32 p, PixieMeshFrame& out)
{
    if (!pixieMeshUsable(a))
        return false;
    // Only `a` goes through the usable test: a `b` with the same columns and rows passes it too.
    if (hasNext && (!b || b->columns != a->columns || b->rows != a->rows))
        return false;
    out.columns = a->columns;
    out.rows = a->rows;
    const u32 n = a->vertexCount();
    for (u32 i = 0; i < n; ++i) {
        const PixieMeshVertex& va = a->vertices[i];
        // Without a next mesh the vertex is blended with itself, so `b` may then be null.
        const PixieMeshVertex& vb = hasNext ? b->vertices[i] : va;
        PixieMeshPoint& o = out.points[i];
        o.x = pixieLerp(va.x, vb.x, p);
        o.y = pixieLerp(va.y, vb.y, p);
        o.u = pixieLerp(va.u, vb.u, p);
        o.v = pixieLerp(va.v, vb.v, p);
        o.colour[0] = pixieLerpByte(va.red, vb.red, p);
        o.colour[1] = pixieLerpByte(va.green, vb.green, p);
        o.colour[2] = pixieLerpByte(va.blue, vb.blue, p);
        o.colour[3] = pixieLerpByte(va.alpha, vb.alpha, p);
    }
    return true;
}

namespace {

// Channel 0 is the lowest byte: 0x80402010 gives 0x10 for c = 0 and 0x80 for c = 3.
f32 channel(u32 colour, int c) { return f32((colour >> (8 * c)) & 0xFF); }

// One grid point or cell centre at fraction (fx, fy) of the rectangle.
void writePoint(PixieVertex& out, const PixieMeshPoint& m, f32 fx, f32 fy, const PixieQuadFrame& q,
    const u32 corners[4], bool meshColourAlone, const f32 world[16], f32 depth)
{
    // The pivot becomes the origin before the mesh moves the point: with w = 64, px = 32 and fx =
    // 0.5 the result is 0 + m.x.
    const f32 gx = q.w * fx - q.px + m.x;
    const f32 gy = q.h * fy - q.py + m.y;
    f32 pos[3];
    pixieTransformPoint(world, gx, gy, depth, pos);
    out.x = pos[0];
    out.y = pos[1];
    out.z = pos[2];
    // The mesh's u and v are offsets in texels, so they are added before the division by the
    // texture size.
    out.u = (q.uL + (q.uR - q.uL) * fx + m.u) / q.texWidth;
    out.v = (q.vT + (q.vB - q.vT) * fy + m.v) / q.texHeight;
    for (int c = 0; c < 4; ++c) {
        if (meshColourAlone) {
            out.colour[c] = m.colour[c];
            continue;
        }
        const f32 top = pixieLerp(channel(corners[0], c), channel(corners[1], c), fx);
        const f32 bottom = pixieLerp(channel(corners[2], c), channel(corners[3], c), fx);
        const u8 blended = pixieClampByte(pixieLerp(top, bottom, fy));
        // 255 in the mesh leaves the corner blend unchanged; 128 over 128 gives 16384 / 255, cut
        // to 64.
        out.colour[c] = u8(u32(blended) * m.colour[c] / 255);
    }
}

} // namespace

void pixieMeshVertices(PixieVertex* out, const PixieMeshFrame& mesh, const PixieQuadFrame& q, const u32 corners[4],
    bool meshColourAlone, const f32 world[16], f32 depth)
{
    const u32 c = mesh.columns, r = mesh.rows;
    // Grid points come first in the array, then one centre per cell: 2 columns by 1 row has 6 grid
    // points, so its centres are points 6 and 7.
    const u32 centres = (c + 1) * (r + 1);
    for (u32 y = 0; y < r; ++y) {
        for (u32 x = 0; x < c; ++x) {
            PixieVertex p[5]; // top-left, top-right, bottom-left, bottom-right, centre
            for (u32 k = 0; k < 4; ++k) {
                // Bit 0 of k steps right and bit 1 steps down, so k = 2 is the bottom-left corner.
                const u32 gx = x + (k & 1), gy = y + (k >> 1);
                writePoint(p[k], mesh.points[gy * (c + 1) + gx], f32(gx) / f32(c), f32(gy) / f32(r), q, corners,
                    meshColourAlone, world, depth);
            }
            writePoint(p[4], mesh.points[centres + y * c + x], (f32(x) + 0.5f) / f32(c), (f32(y) + 0.5f) / f32(r), q,
                corners, meshColourAlone, world, depth);
            // Four triangles round the centre: top, right, bottom, left.
            static constexpr u8 kOrder[12] = {0, 1, 4, 1, 3, 4, 3, 2, 4, 2, 0, 4};
            for (u32 i = 0; i < 12; ++i)
                *out++ = p[kOrder[i]];
        }
    }
}
