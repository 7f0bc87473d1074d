/*
 * Resolves the frame's nodes in one forward pass. Each node is interpolated between its keys, made
 * into a local matrix, and combined with its parent's finished world matrix and colours. The point
 * transform uses the same row-vector layout, with the translation in elements 12 to 14.
 */
#include "Pixie/PixieEvaluateTransform.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieEvaluateInterp.h"

#include <cmath>

PixieNodeKey pixieInterpolateNode(const PixieDrawNode& node)
{
    const PixieNodeKey& a = node.keyA;
    const PixieNodeKey& b = node.keyB;
    const f32 span = b.frame - a.frame;
    // The limit is the largest float below 2^31, which keeps the cast to i32 defined; a longer or
    // non-finite span becomes 0 and holds key A.
    const i32 whole = std::isfinite(span) && std::fabs(span) < 2147483520.0f ? i32(span) : 0;
    const f32 p = pixieInterpWeight(node.interpolation, node.interpParam, node.currentFrame - a.frame, whole);
    if (p == 0.0f)
        return a;
    PixieNodeKey out = a;
    out.x = pixieLerp(a.x, b.x, p);
    out.y = pixieLerp(a.y, b.y, p);
    out.scaleX = pixieLerp(a.scaleX, b.scaleX, p);
    out.scaleY = pixieLerp(a.scaleY, b.scaleY, p);
    out.rotation = pixieLerp(a.rotation, b.rotation, p);
    for (int i = 0; i < 4; ++i)
        out.colours[i] = pixieLerpColour(a.colours[i], b.colours[i], p);
    return out;
}

// Scale applies before rotation: with scaleX 2 and a quarter turn, the point (1, 0) lands on (0,
// 2) before the translation is added.
void pixieLocalMatrix(const PixieNodeKey& k, f32 m[16])
{
    const f32 c = std::cos(k.rotation);
    const f32 s = std::sin(k.rotation);
    m[0] = k.scaleX * c;
    m[1] = k.scaleX * s;
    m[2] = 0;
    m[3] = 0;
    m[4] = -k.scaleY * s;
    m[5] = k.scaleY * c;
    m[6] = 0;
    m[7] = 0;
    m[8] = 0;
    m[9] = 0;
    m[10] = 1;
    m[11] = 0;
    m[12] = k.x;
    m[13] = k.y;
    m[14] = 0;
    m[15] = 1;
}

void pixieMultiply(const f32 a[16], const f32 b[16], f32 out[16])
{
    // The product is built aside, so out may be the same array as a or b.
    f32 r[16];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            r[i * 4 + j] = a[i * 4 + 0] * b[0 * 4 + j] + a[i * 4 + 1] * b[1 * 4 + j] + a[i * 4 + 2] * b[2 * 4 + j]
                + a[i * 4 + 3] * b[3 * 4 + j];
    for (int i = 0; i < 16; ++i)
        out[i] = r[i];
}

void pixieTransformPoint(const f32 m[16], f32 x, f32 y, f32 z, f32 out[3])
{
    for (int j = 0; j < 3; ++j)
        out[j] = x * m[j] + y * m[4 + j] + z * m[8 + j] + m[12 + j];
}

// Integer division truncates: 128 times 128 gives 64, while a parent byte of 255 leaves the
// channel unchanged.
u32 pixieModulateColour(u32 colour, u32 parent)
{
    u32 out = 0;
    for (u32 shift = 0; shift < 32; shift += 8)
        out |= (((colour >> shift) & 0xFF) * ((parent >> shift) & 0xFF) / 255) << shift;
    return out;
}

void pixieComposeNodes(PixieDrawNode* const* nodes, i32 count)
{
    for (i32 i = 0; i < count; ++i) {
        PixieDrawNode& d = *nodes[i];
        const PixieNodeKey k = pixieInterpolateNode(d);
        f32 local[16];
        pixieLocalMatrix(k, local);
        if (!d.parent) {
            for (int j = 0; j < 16; ++j)
                d.world[j] = local[j];
            for (int c = 0; c < 4; ++c)
                d.colours[c] = k.colours[c];
            continue;
        }
        // Reads the parent's world matrix as it stands, so the parent must come earlier in the
        // array. Local comes first because points are row vectors.
        pixieMultiply(local, d.parent->world, d.world);
        // noColourInherit cuts off only the parent's colours; the node still moves with its
        // parent.
        for (int c = 0; c < 4; ++c)
            d.colours[c] = d.noColourInherit ? k.colours[c] : pixieModulateColour(k.colours[c], d.parent->colours[c]);
    }
}
