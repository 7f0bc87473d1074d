#pragma once
// Builds .pxd animation files from a readable description: objects with their
// animations, timelines and part trees, textures from pixel data (raw or in a
// QZCMP_V1 block), variant sets, lists, meshes, markers, second-texture
// records, event areas and raw records for tests of refused data.
//
// Element indices: the elements in `elements` come first, then the textures,
// so texture i has index elements.size() + i (PxdFile::indexOf finds either by name).

#include "Core/Types.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tools {

using Bytes = std::vector<u8>;

struct PxdKeyframe {
    u32 frame = 0;
    u32 flags = 0; // 1 loop start, 2 loop back, 4 stop, 8 end, 16 loop back and skip
    u16 loopCount = 0;
    u16 loopSlot = 0;
};

struct PxdPartKeyframe {
    i32 element = -1;
    u32 frame = 0;
    // Texture parts: source x, y, width, height. Nested objects: animation
    // number, start frame offset, keep-playing flag, own-priorities flag.
    i16 rect[4] = {0, 0, 0, 0};
    i16 listIndex = 0;
    u8 flags = 0; // 0x01 mirror x, 0x02 mirror y, 0x04 rotation in 1/100 degree, 0x08 screen rect, 0x10 lighten
    f32 pivot[2] = {0, 0};
    f32 position[2] = {0, 0};
    f32 scale[2] = {100, 100}; // percent
    f32 rotation = 0;          // degrees
    i16 priority = 0;
    u8 alpha[4] = {255, 255, 255, 255};
    u8 red[4] = {255, 255, 255, 255};
    u8 green[4] = {255, 255, 255, 255};
    u8 blue[4] = {255, 255, 255, 255};
    u8 interpolation = 0; // 0 inherit
    u8 filter = 0;        // texture filter + 1, 0 inherit
    u16 interpParam = 0;
    u8 blend = 4; // 0-3, 4 inherit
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
    i32 event = -1;
};

struct PxdPart {
    std::string name; // at most 8 characters; empty for an unnamed part
    std::vector<PxdPartKeyframe> keyframes;
    std::vector<PxdPart> children;
};

struct PxdAnimation {
    u16 number = 0;
    std::vector<PxdKeyframe> keyframes;
    // The root part; its siblings follow in `rootSiblings`.
    PxdPart root;
    std::vector<PxdPart> rootSiblings;
    // Part-list capacity minus one; unset: the number of parts in the tree.
    std::optional<u32> partCount;
};

struct PxdMeshVertex {
    i16 x = 0, y = 0, u = 0, v = 0;
    u8 red = 255, green = 255, blue = 255, alpha = 255;
};

struct PxdMesh {
    u32 columns = 1;
    u32 rows = 1;
    // Grid points row by row, then cell centres; missing ones are written as defaults.
    std::vector<PxdMeshVertex> vertices;
};

struct PxdObject {
    std::string name;
    std::vector<PxdAnimation> animations; // written sorted by number
    std::vector<PxdMesh> meshes;
    std::vector<u32> markers;        // first word of each marker record
    std::vector<i32> secondTextures; // element index of each second-texture record
    Bytes eventArea;
    std::vector<i32> references; // elements acquired with the object (-1 none)
};

struct PxdVariantSet {
    std::string name;
    struct Entry {
        std::string variant;
        i32 element = -1;
    };
    std::vector<Entry> entries; // written sorted by the variant's key
};

struct PxdList {
    std::string name;
    std::vector<i16> entries;
};

// A record written as given (kind and bytes after the 16-byte descriptor).
struct PxdRawElement {
    std::string name;
    u32 kind = 0;
    Bytes body;
};

using PxdElement = std::variant<PxdObject, PxdVariantSet, PxdList, PxdRawElement>;

struct PxdTexture {
    std::string name;
    u32 entryKind = 0;                   // 0 for a texture
    u32 entryWidth = 0, entryHeight = 0; // 0: the image's
    u16 width = 0, height = 0;
    u8 bitsPerPixel = 32;
    u8 option = 0;
    u8 format = 0;          // 0/1 palette or direct, 2-5 BC1, BC1, BC2, BC3
    u16 paletteCount = 0;   // entries at the start of `decoded`
    Bytes decoded;          // palette (count x 4 bytes) then pixels
    u32 compressType = 0;   // 0 stored raw; else the QZCMP_V1 encode type
    // Overrides of what the header claims (for tests of bad records).
    std::optional<u32> storedSize;
    std::optional<u32> decodedSize;
};

struct PxdFile {
    std::vector<PxdElement> elements;
    std::vector<PxdTexture> textures;
    // The index of the element or texture with that name, -1 when none.
    i32 indexOf(const std::string& name) const;
};

Bytes writePxd(const PxdFile& file);

// Texture helpers. Pixels are B, G, R, A bytes for 32-bit textures.
PxdTexture pxdTexture32(const std::string& name, u16 width, u16 height, const Bytes& bgra, u32 compressType = 0);
// 4-bit indices, two per byte, low nibble first; palette of B, G, R, A entries.
PxdTexture pxdTexturePalette4(
    const std::string& name, u16 width, u16 height, const std::vector<u32>& palette, const Bytes& indices);
// BC blocks as the device reads them: format 2 (BC1), 4 (BC2) or 5 (BC3).
PxdTexture pxdTextureBc(const std::string& name, u8 format, u16 width, u16 height, const Bytes& blocks);

// A part with one keyframe showing `element` with the given source rectangle.
PxdPart pxdQuadPart(const std::string& name, i32 element, i16 w, i16 h, f32 x = 0, f32 y = 0);

} // namespace tools
