/*
 * Turns the raw bytes of animation tables into structs, one record per call, field by field from
 * fixed offsets. The readers tidy single values: negative links become -1, a negative keyframe
 * count becomes 0 and an oversized mesh becomes empty. They do not know the table sizes, so
 * checking an index against its table is left to the caller, who must also pass a pointer to a
 * whole record.
 */
#include "Pixie/PixieRecords.h"

#include "Pixie/PixieNameKey.h"
#include "Pixie/PxdBytes.h"

#include <algorithm>

namespace {
// Links and record indices: every negative value means none.
i32 indexOrNone(i32 v) { return v < 0 ? -1 : v; }
} // namespace

PixieAnimation pxdReadAnimation(const u8* p)
{
    PixieAnimation a;
    a.number = pxdU16(p + 0x00);
    a.keyframeCount = pxdU16(p + 0x02);
    a.firstKeyframe = pxdU16(p + 0x04);
    a.rootPart = pxdU16(p + 0x06);
    a.partCount = pxdU32(p + 0x0C);
    return a;
}

PixieKeyframe pxdReadKeyframe(const u8* p)
{
    PixieKeyframe k;
    k.frame = pxdU32(p + 0x00);
    k.flags = pxdU32(p + 0x04);
    k.loopCount = pxdU16(p + 0x08);
    // There are eight loop counters; a slot past them shares the last.
    k.loopSlot = std::min<u16>(pxdU16(p + 0x0A), pxd::kLoopSlots - 1);
    return k;
}

PixiePartNode pxdReadPartNode(const u8* p)
{
    PixiePartNode n;
    n.name = nameKeyFromBytes(p);
    // The i32 result is -1 or the i16 it came from, so narrowing it loses nothing.
    n.firstChild = i16(indexOrNone(pxdI16(p + 0x08)));
    n.nextSibling = i16(indexOrNone(pxdI16(p + 0x0A)));
    const i16 count = pxdI16(p + 0x0C);
    n.keyframeCount = count > 0 ? count : 0;
    n.firstKeyframe = pxdI32(p + 0x10);
    return n;
}

PixiePartKeyframe pxdReadPartKeyframe(const u8* p)
{
    using namespace pxd;
    PixiePartKeyframe k;
    // Not folded to -1 like the links below, because -2 has a meaning of its own: drawPart draws
    // it with slot 0 empty.
    k.element = pxdI32(p + kPkElement);
    k.frame = pxdU32(p + kPkFrame);
    for (int i = 0; i < 4; ++i)
        k.rect[i] = pxdI16(p + kPkRect + 2 * i);
    k.listIndex = pxdI16(p + kPkListIndex);
    k.flags = p[kPkFlags];
    for (int i = 0; i < 2; ++i) {
        k.pivot[i] = pxdF32(p + kPkPivot + 4 * i);
        k.position[i] = pxdF32(p + kPkPosition + 4 * i);
        k.scale[i] = pxdF32(p + kPkScale + 4 * i);
    }
    k.rotation = pxdF32(p + kPkRotation);
    k.priority = pxdI16(p + kPkPriority);
    // Each channel has its own run of four bytes in the record, so entry i of all four arrays
    // together makes one colour.
    for (int i = 0; i < 4; ++i) {
        k.alpha[i] = p[kPkAlpha + i];
        k.red[i] = p[kPkRed + i];
        k.green[i] = p[kPkGreen + i];
        k.blue[i] = p[kPkBlue + i];
    }
    k.interpolation = p[kPkInterpolation];
    k.filter = p[kPkFilter];
    k.interpParam = pxdU16(p + kPkInterpParam);
    k.blend = p[kPkBlend];
    k.regionKind = p[kPkRegionKind];
    k.regionIndex = p[kPkRegionIndex];
    k.noColourInherit = p[kPkNoColourInherit];
    k.noRectInterp = p[kPkNoRectInterp];
    k.stencilCompare = p[kPkStencilCompare];
    k.stencilWrite = p[kPkStencilWrite];
    k.stencilRef = p[kPkStencilRef];
    k.mesh = indexOrNone(pxdI32(p + kPkMesh));
    k.marker = indexOrNone(pxdI32(p + kPkMarker));
    k.addressMode = p[kPkAddressMode];
    k.secondTexture = indexOrNone(pxdI32(p + kPkSecondTexture));
    k.event = indexOrNone(pxdI32(p + kPkEvent));
    return k;
}

PixieMesh pxdReadMesh(const u8* p)
{
    PixieMesh m;
    m.columns = pxdU32(p + 0x00);
    m.rows = pxdU32(p + 0x04);
    // Grid points plus one centre per cell, in 64 bits because large counts could wrap in 32. A 4
    // by 4 grid needs 25 + 16 = 41 and fits; 5 by 4 needs 30 + 20 = 50 and does not.
    const u64 n = (u64(m.columns) + 1) * (u64(m.rows) + 1) + u64(m.columns) * m.rows;
    if (m.columns < 1 || m.rows < 1 || n > pxd::kMeshMaxVertices) {
        // A grid that does not fit the record's vertices is an empty mesh.
        m.columns = m.rows = 0;
        return m;
    }
    for (u32 i = 0; i < u32(n); ++i) {
        const u8* v = p + pxd::kMeshVertices + i * pxd::kMeshVertexSize;
        PixieMeshVertex& out = m.vertices[i];
        out.x = pxdI16(v + 0);
        out.y = pxdI16(v + 2);
        out.u = pxdI16(v + 4);
        out.v = pxdI16(v + 6);
        out.red = v[8];
        out.green = v[9];
        out.blue = v[10];
        out.alpha = v[11];
    }
    return m;
}
