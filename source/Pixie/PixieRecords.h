#pragma once
// The tables of an animation object, decoded once when the file is parsed.
// Every index in them has been checked against the file: links and record
// indices are either -1 (none) or valid, so the playback never bounds-checks.

#include "Core/Types.h"
#include "Pixie/PxdLayout.h"

struct PixieAnimation {
    u16 number = 0;
    u16 keyframeCount = 0;
    u16 firstKeyframe = 0;
    u16 rootPart = 0;
    // Capacity of the per-frame part list minus one; 0 means 256.
    u32 partCount = 0;
};

struct PixieKeyframe {
    u32 frame = 0;
    u32 flags = 0;
    u16 loopCount = 0;
    u16 loopSlot = 0; // 0..7; the reader cuts larger slots to 7
};

struct PixiePartNode {
    u64 name = 0; // 0 when unnamed
    i16 firstChild = -1;
    i16 nextSibling = -1;
    i16 keyframeCount = 0; // 0 when the part has no keyframes
    i32 firstKeyframe = 0;
};

struct PixiePartKeyframe {
    // -1 none, -2 drawn with texture slot 0 empty; other negatives show nothing.
    i32 element = -1;
    u32 frame = 0;
    // Texture parts: source x, y, width, height. Nested objects: animation
    // number, start frame offset, keep-playing flag, own-priorities flag.
    i16 rect[4] = {};
    i16 listIndex = 0;
    u8 flags = 0;
    f32 pivot[2] = {};
    f32 position[2] = {};
    f32 scale[2] = {100.0f, 100.0f};
    f32 rotation = 0;
    i16 priority = 0;
    u8 alpha[4] = {};
    u8 red[4] = {};
    u8 green[4] = {};
    u8 blue[4] = {};
    u8 interpolation = 0;
    u8 filter = 0;
    u16 interpParam = 0;
    u8 blend = 0;
    u8 regionKind = 0;
    u8 regionIndex = 0;
    u8 noColourInherit = 0;
    u8 noRectInterp = 0;
    u8 stencilCompare = 0;
    u8 stencilWrite = 0;
    u8 stencilRef = 0;
    i32 mesh = -1;
    i32 marker = -1;
    u8 addressMode = 0;
    i32 secondTexture = -1;
    i32 event = -1; // offset into the object's event area
};

struct PixieMeshVertex {
    i16 x = 0, y = 0, u = 0, v = 0;
    u8 red = 0, green = 0, blue = 0, alpha = 0;
};

struct PixieMesh {
    u32 columns = 0;
    u32 rows = 0;
    // (columns + 1) x (rows + 1) grid points row by row, then one centre per cell.
    PixieMeshVertex vertices[pxd::kMeshMaxVertices] = {};
    u32 vertexCount() const { return (columns + 1) * (rows + 1) + columns * rows; }
};

struct PixieSecondTextureRecord {
    i32 element = -1;
};

struct PixieMarkerRecord {
    u32 word = 0;
};

// Readers of one record each; `p` holds the record's bytes.
PixieAnimation pxdReadAnimation(const u8* p);
PixieKeyframe pxdReadKeyframe(const u8* p);
PixiePartNode pxdReadPartNode(const u8* p);
PixiePartKeyframe pxdReadPartKeyframe(const u8* p);
// Reads the header and the vertices the header's grid needs. A grid without
// a column or a row, or one needing more than 42 vertices, reads as an empty
// mesh (0 columns, 0 rows).
PixieMesh pxdReadMesh(const u8* p);
