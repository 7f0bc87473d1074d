/*
 * Turns one listed part into drawable data. The weight between its two keyframes blends the source
 * rectangle and pivot, which give local corners and texture coordinates; the node's composed
 * matrix then places the vertices. Meshes hand their vertices to the mesh code, while quads are
 * written here along with their origin and hit region.
 */
#include "Pixie/PixieEvaluateGeometry.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieEvaluateInterp.h"
#include "Pixie/PixieEvaluateTransform.h"
#include "Pixie/PixieMeshGeometry.h"
#include "Pixie/PixiePartFlags.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"

#include <cmath>
#include <utility>

namespace {

constexpr u8 kRegionCircle = 2;

void writeVertex(PixieVertex& v, const f32 world[16], f32 x, f32 y, f32 depth, u32 colour, f32 u, f32 tv)
{
    f32 p[3];
    pixieTransformPoint(world, x, y, depth, p);
    v.x = p[0];
    v.y = p[1];
    v.z = p[2];
    // Unpacks from the low byte up, so colour[0] is red and colour[3] is alpha.
    for (int c = 0; c < 4; ++c)
        v.colour[c] = u8(colour >> (8 * c));
    v.u = u;
    v.v = tv;
}

} // namespace

void pixiePartGeometry(PixiePartState& s, const f32 rootWorld[16])
{
    const PixiePartKeyframe& k = *s.keyframe;
    const PixiePartKeyframe* n = s.nextKeyframe;
    const PixieDrawNode& node = *s.node;
    f32 p = 0;
    if (n) {
        // Keyframes more than 2^31 frames apart do not interpolate (as in the transform).
        const f64 span = f64(n->frame) - f64(k.frame);
        const i32 whole = span > -2147483648.0 && span < 2147483647.0 ? i32(span) : 0;
        p = pixieInterpWeight(s.interpolation, k.interpParam, node.currentFrame - f32(k.frame), whole);
    }
    f32 rect[4], pivot[2];
    // Without a later keyframe, or with noRectInterp set, rectangle and pivot stay at the current
    // key; p may still be non-zero and goes on to blend the mesh.
    const bool still = !n || k.noRectInterp;
    for (int i = 0; i < 4; ++i)
        rect[i] = still ? f32(k.rect[i]) : pixieLerp(k.rect[i], n->rect[i], p);
    for (int i = 0; i < 2; ++i)
        pivot[i] = still ? k.pivot[i] : pixieLerp(k.pivot[i], n->pivot[i], p);

    for (int c = 0; c < 4; ++c)
        s.vertexColours[c] = node.colours[c];
    // Screen-rectangle parts have no geometry of their own and draw nothing.
    if ((k.flags & kPixieFlagScreenRect) || !s.vertices)
        return;

    PixieQuadFrame q;
    q.w = rect[2];
    q.h = rect[3];
    q.px = pivot[0];
    q.py = pivot[1];
    q.uL = rect[0];
    q.uR = rect[0] + rect[2];
    q.vT = rect[1];
    q.vB = rect[1] + rect[3];
    // Mirroring swaps only the texture edges, so the corners, pivot and hit region stay where they
    // were.
    if (k.flags & kPixieFlagMirrorX)
        std::swap(q.uL, q.uR);
    if (k.flags & kPixieFlagMirrorY)
        std::swap(q.vT, q.vB);
    q.texWidth = f32(s.textureWidth);
    q.texHeight = f32(s.textureHeight);
    const f32* world = node.world;

    if (s.mesh) {
        PixieMeshFrame mesh;
        if (!pixieInterpolateMesh(s.mesh, s.nextMesh, n != nullptr, p, mesh)) {
            s.vertices = nullptr; // an empty mesh draws nothing
            return;
        }
        // Returns before the quad code, so a mesh part's origin and region keep the zeros the walk
        // cleared them to.
        pixieMeshVertices(s.vertices, mesh, q, s.vertexColours, k.noColourInherit != 0, world, s.depth);
        return;
    }

    // An empty rectangle loses its texture, but its vertices, origin and region are still filled
    // in.
    if (q.w == 0 || q.h == 0)
        s.texture = nullptr;
    const f32 uL = q.uL / q.texWidth, uR = q.uR / q.texWidth;
    const f32 vT = q.vT / q.texHeight, vB = q.vB / q.texHeight;
    // The pivot is the local origin: a 64 by 32 rectangle with pivot (16, 8) spans x from -16 to
    // 48 and y from -8 to 24.
    const f32 x0 = -q.px, x1 = q.w - q.px, y0 = -q.py, y1 = q.h - q.py;
    writeVertex(s.vertices[0], world, x0, y0, s.depth, s.vertexColours[0], uL, vT);
    writeVertex(s.vertices[1], world, x1, y0, s.depth, s.vertexColours[1], uR, vT);
    writeVertex(s.vertices[2], world, x0, y1, s.depth, s.vertexColours[2], uL, vB);
    writeVertex(s.vertices[3], world, x1, y1, s.depth, s.vertexColours[3], uR, vB);
    // The translation row is where the matrix sends local (0, 0), which is the pivot.
    s.originX = world[12];
    s.originY = world[13];
    s.originDepth = s.depth;

    const f32 rootX = rootWorld[12], rootY = rootWorld[13];
    if (k.regionKind == kRegionCircle) {
        s.region[0] = world[12] - rootX;
        s.region[1] = world[13] - rootY;
        // The length of (w, 0) through the matrix, without its translation.
        const f32 dx = q.w * world[0], dy = q.w * world[1];
        // Rotation does not change this radius: w 10 under a uniform scale of 2 gives 20 at every
        // angle. The height plays no part.
        s.region[2] = s.region[3] = std::sqrt(dx * dx + dy * dy);
        return;
    }
    const f32 corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
        f32 pt[3];
        pixieTransformPoint(world, corners[i][0], corners[i][1], s.depth, pt);
        // Subtracting the root's translation makes the region independent of where the instance is
        // placed; the root's scale and rotation remain in it.
        s.region[2 * i] = pt[0] - rootX;
        s.region[2 * i + 1] = pt[1] - rootY;
    }
}
