/*
 * Serialises a PxdFile into one growing byte buffer: a 0x30-byte header, a directory of 32-byte
 * entries, then the element records followed by the texture records. Space is appended zero-filled
 * and then written through offsets, so fields that are not set remain zero. Objects are the
 * involved case, since their part trees are first flattened into index-linked arrays and then
 * written as a series of tables. The directory is reserved up front and filled in as each record's
 * position becomes known.
 */
#include "writers/PxdWriter.h"

#include "writers/QzcmpWriter.h"

#include <algorithm>
#include <cstring>

namespace tools {

namespace {

// The put helpers overwrite bytes that must already exist; they never enlarge the buffer, so grow
// comes first.
void put8(Bytes& b, u64 at, u8 v) { b[at] = v; }
void put16(Bytes& b, u64 at, u16 v)
{
    b[at] = u8(v);
    b[at + 1] = u8(v >> 8);
}
void put32(Bytes& b, u64 at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = u8(v >> (8 * i));
}
void putF32(Bytes& b, u64 at, f32 f)
{
    u32 v;
    std::memcpy(&v, &f, 4);
    put32(b, at, v);
}
// Writes at most eight bytes. A shorter name relies on the zeros already in the buffer, and one of
// eight bytes has no terminator.
void putName(Bytes& b, u64 at, const std::string& name)
{
    for (size_t i = 0; i < 8 && i < name.size(); ++i)
        b[at + i] = u8(name[i]);
}
// Packs the first eight bytes with the first character lowest, so later characters weigh more in a
// comparison: "ba" is 0x6162 and sorts before "ab", 0x6261.
u64 nameKey(const std::string& name)
{
    u64 k = 0;
    for (size_t i = 0; i < 8 && i < name.size(); ++i)
        k |= u64(u8(name[i])) << (8 * i);
    return k;
}
// Pads with zeros to the next multiple of 16: 84 bytes become 96, while 96 stay 96.
void align16(Bytes& b) { b.resize((b.size() + 15) / 16 * 16, 0); }
// Appends `n` zero bytes and returns where they start.
u64 grow(Bytes& b, u64 n)
{
    const u64 at = b.size();
    b.resize(at + n, 0);
    return at;
}

// A part in array form. Links are indices into the node array, with -1 for none, and its keyframes
// are a run in the shared keyframe array.
struct FlatNode {
    std::string name;
    i16 firstChild = -1;
    i16 nextSibling = -1;
    i16 keyframeCount = 0;
    i32 firstKeyframe = 0;
};

// Lays part trees out depth first, each parent ahead of its children. One instance serves all
// animations of an object, so indices run on from one animation to the next. The keyframes are
// borrowed pointers, so the source object must outlive it.
struct Flattener {
    std::vector<FlatNode> nodes;
    std::vector<const PxdPartKeyframe*> partKeyframes;

    // The chain of siblings; returns the first one's index (-1 for none).
    i32 addChain(const std::vector<const PxdPart*>& chain)
    {
        i32 first = -1, previous = -1;
        for (const PxdPart* p : chain) {
            // A part's whole subtree is added before its next sibling, whose index is therefore
            // known only afterwards. For a root with children A and B, where A has one child, A is
            // 1, its child 2 and B 3, so A's sibling link becomes 3.
            const i32 at = addPart(*p);
            if (previous >= 0)
                nodes[previous].nextSibling = i16(at);
            else
                first = at;
            previous = at;
        }
        return first;
    }

    i32 addPart(const PxdPart& p)
    {
        const i32 at = i32(nodes.size());
        nodes.push_back(FlatNode{});
        nodes[at].name = p.name;
        // The part's own keyframes are added before any child's, which keeps its run contiguous.
        nodes[at].firstKeyframe = i32(partKeyframes.size());
        nodes[at].keyframeCount = i16(p.keyframes.size());
        for (const PxdPartKeyframe& k : p.keyframes)
            partKeyframes.push_back(&k);
        std::vector<const PxdPart*> children;
        for (const PxdPart& c : p.children)
            children.push_back(&c);
        // The recursion can reallocate the node array, so the node is reached by index again
        // afterwards; a reference taken earlier would dangle.
        const i32 child = addChain(children);
        nodes[at].firstChild = i16(child);
        return at;
    }
};

// Fills one 112-byte record whose space is already zeroed. The offsets are fixed, and the gaps
// between them, such as 0x13 and 0x58 to 0x5C, keep their zeros.
void writePartKeyframe(Bytes& b, u64 at, const PxdPartKeyframe& k)
{
    put32(b, at + 0x00, u32(k.element));
    put32(b, at + 0x04, k.frame);
    for (int i = 0; i < 4; ++i)
        put16(b, at + 0x08 + 2 * i, u16(k.rect[i]));
    put16(b, at + 0x10, u16(k.listIndex));
    put8(b, at + 0x12, k.flags);
    for (int i = 0; i < 2; ++i) {
        putF32(b, at + 0x14 + 4 * i, k.pivot[i]);
        putF32(b, at + 0x1C + 4 * i, k.position[i]);
        putF32(b, at + 0x24 + 4 * i, k.scale[i]);
    }
    putF32(b, at + 0x2C, k.rotation);
    put16(b, at + 0x30, u16(k.priority));
    // The colours are stored by channel: four alphas, then four reds, greens and blues.
    for (int i = 0; i < 4; ++i) {
        put8(b, at + 0x32 + i, k.alpha[i]);
        put8(b, at + 0x36 + i, k.red[i]);
        put8(b, at + 0x3A + i, k.green[i]);
        put8(b, at + 0x3E + i, k.blue[i]);
    }
    put8(b, at + 0x42, k.interpolation);
    put8(b, at + 0x43, k.filter);
    put16(b, at + 0x44, k.interpParam);
    put8(b, at + 0x46, k.blend);
    put8(b, at + 0x47, k.regionKind);
    put8(b, at + 0x48, k.regionIndex);
    put8(b, at + 0x49, k.noColourInherit);
    put8(b, at + 0x4A, k.noRectInterp);
    put8(b, at + 0x4B, k.stencilCompare);
    put8(b, at + 0x4C, k.stencilWrite);
    put8(b, at + 0x4D, k.stencilRef);
    put32(b, at + 0x50, u32(k.mesh));
    put32(b, at + 0x54, u32(k.marker));
    put8(b, at + 0x5D, k.addressMode);
    put32(b, at + 0x60, u32(k.secondTexture));
    put32(b, at + 0x64, u32(k.event));
}

// Writes the 16-byte element head, a 0x44-byte object header and then the tables. The header's
// counts and offsets are patched in later, so everything addresses the buffer by offset, which
// stays valid when it grows.
void writeObject(Bytes& b, const PxdObject& o)
{
    const u64 rec = b.size();
    grow(b, 0x10 + 0x44);
    putName(b, rec, o.name);
    // The kind of element: 2 here, 1 for variant sets and 3 for lists, while raw elements bring
    // their own.
    put32(b, rec + 0x0C, 2);
    const u64 h = rec + 0x10;

    std::vector<const PxdAnimation*> anims;
    for (const PxdAnimation& a : o.animations)
        anims.push_back(&a);
    // Rows go out in ascending number; the stable sort keeps equal numbers in their given order,
    // and sorting pointers leaves the object untouched.
    std::stable_sort(anims.begin(), anims.end(), [](auto* l, auto* r) { return l->number < r->number; });

    Flattener flat;
    struct AnimRow {
        u16 number, keyCount, firstKey, root;
        u32 partCount;
    };
    std::vector<AnimRow> rows;
    std::vector<const PxdKeyframe*> keys;
    for (const PxdAnimation* a : anims) {
        // The first key is the count gathered so far: animations with three and two keys start at
        // 0 and 3.
        AnimRow r{a->number, u16(a->keyframes.size()), u16(keys.size()), 0, 0};
        for (const PxdKeyframe& k : a->keyframes)
            keys.push_back(&k);
        const size_t before = flat.nodes.size();
        // The root and its siblings form one chain, so the row needs only the first index to reach
        // them all.
        std::vector<const PxdPart*> chain{&a->root};
        for (const PxdPart& s : a->rootSiblings)
            chain.push_back(&s);
        r.root = u16(flat.addChain(chain));
        // A count given by the caller wins over the number of nodes this animation added.
        r.partCount = a->partCount ? *a->partCount : u32(flat.nodes.size() - before);
        rows.push_back(r);
    }

    // The counts are stored in 16 bits, so larger numbers are cut to their low half.
    put16(b, h + 0x08, u16(rows.size()));
    put16(b, h + 0x0A, u16(keys.size()));
    put16(b, h + 0x0E, u16(flat.partKeyframes.size()));
    put16(b, h + 0x18, u16(o.references.size()));

    // Starts a table on a 16-byte boundary and stores its offset, relative to the record, in the
    // given header field. The header ends at 0x54, so the first table of an aligned record lies at
    // 0x60. An empty table still gets an offset, which may equal the next one's.
    auto table = [&](u32 field, u64 count, u64 size) {
        align16(b);
        const u64 at = grow(b, count * size);
        put32(b, h + field, u32(at - rec));
        return at;
    };
    u64 at = table(0x1C, rows.size(), 16);
    for (size_t i = 0; i < rows.size(); ++i) {
        put16(b, at + i * 16 + 0, rows[i].number);
        put16(b, at + i * 16 + 2, rows[i].keyCount);
        put16(b, at + i * 16 + 4, rows[i].firstKey);
        put16(b, at + i * 16 + 6, rows[i].root);
        put32(b, at + i * 16 + 12, rows[i].partCount);
    }
    at = table(0x20, keys.size(), 16);
    for (size_t i = 0; i < keys.size(); ++i) {
        put32(b, at + i * 16 + 0, keys[i]->frame);
        put32(b, at + i * 16 + 4, keys[i]->flags);
        put16(b, at + i * 16 + 8, keys[i]->loopCount);
        put16(b, at + i * 16 + 10, keys[i]->loopSlot);
    }
    at = table(0x24, flat.nodes.size(), 32);
    for (size_t i = 0; i < flat.nodes.size(); ++i) {
        const FlatNode& n = flat.nodes[i];
        putName(b, at + i * 32, n.name);
        put16(b, at + i * 32 + 0x08, u16(n.firstChild));
        put16(b, at + i * 32 + 0x0A, u16(n.nextSibling));
        put16(b, at + i * 32 + 0x0C, u16(n.keyframeCount));
        put32(b, at + i * 32 + 0x10, u32(n.firstKeyframe));
    }
    at = table(0x28, flat.partKeyframes.size(), 112);
    for (size_t i = 0; i < flat.partKeyframes.size(); ++i)
        writePartKeyframe(b, at + i * 112, *flat.partKeyframes[i]);
    at = table(0x30, o.secondTextures.size(), 32);
    for (size_t i = 0; i < o.secondTextures.size(); ++i)
        put32(b, at + i * 32, u32(o.secondTextures[i]));
    at = table(0x34, o.meshes.size(), 512);
    for (size_t i = 0; i < o.meshes.size(); ++i) {
        const PxdMesh& m = o.meshes[i];
        const u64 r = at + i * 512;
        put32(b, r, m.columns);
        put32(b, r + 4, m.rows);
        // One vertex per grid point plus one per cell: 2 by 2 cells need 9 + 4 = 13.
        const u64 need = (u64(m.columns) + 1) * (m.rows + 1) + u64(m.columns) * m.rows;
        // The 512-byte record holds 8 bytes of dimensions and 42 vertices of 12 bytes; without the
        // limit a larger mesh would write past its record.
        for (u64 v = 0; v < need && v < 42; ++v) {
            // Vertices the caller left out are written with default values.
            const PxdMeshVertex mv = v < m.vertices.size() ? m.vertices[v] : PxdMeshVertex{};
            const u64 p = r + 8 + v * 12;
            put16(b, p, u16(mv.x));
            put16(b, p + 2, u16(mv.y));
            put16(b, p + 4, u16(mv.u));
            put16(b, p + 6, u16(mv.v));
            put8(b, p + 8, mv.red);
            put8(b, p + 9, mv.green);
            put8(b, p + 10, mv.blue);
            put8(b, p + 11, mv.alpha);
        }
    }
    at = table(0x38, o.markers.size(), 32);
    for (size_t i = 0; i < o.markers.size(); ++i)
        put32(b, at + i * 32, o.markers[i]);
    at = table(0x3C, o.eventArea.size(), 1);
    std::copy(o.eventArea.begin(), o.eventArea.end(), b.begin() + at);
    at = table(0x40, o.references.size(), 4);
    for (size_t i = 0; i < o.references.size(); ++i)
        put32(b, at + i * 4, u32(o.references[i]));
}

void writeVariantSet(Bytes& b, const PxdVariantSet& s)
{
    const u64 rec = grow(b, 0x18);
    putName(b, rec, s.name);
    put32(b, rec + 0x0C, 1);
    // Sorts a copy by the packed name key, not alphabetically; entries with equal keys keep their
    // order.
    std::vector<PxdVariantSet::Entry> entries = s.entries;
    std::stable_sort(entries.begin(), entries.end(),
        [](const auto& l, const auto& r) { return nameKey(l.variant) < nameKey(r.variant); });
    put32(b, rec + 0x10, u32(entries.size()));
    // The 16-byte entries follow the 0x18-byte head directly, with no alignment between them.
    const u64 at = grow(b, entries.size() * 16);
    for (size_t i = 0; i < entries.size(); ++i) {
        putName(b, at + i * 16, entries[i].variant);
        put32(b, at + i * 16 + 8, u32(entries[i].element));
    }
}

void writeList(Bytes& b, const PxdList& l)
{
    // The 16-bit entries come straight after the 0x14-byte head, so three of them make a record of
    // 26 bytes.
    const u64 rec = grow(b, 0x14 + l.entries.size() * 2);
    putName(b, rec, l.name);
    put32(b, rec + 0x0C, 3);
    put32(b, rec + 0x10, u32(l.entries.size()));
    for (size_t i = 0; i < l.entries.size(); ++i)
        put16(b, rec + 0x14 + i * 2, u16(l.entries[i]));
}

// Only the name and kind are laid out here; the body is copied unchanged behind the 16-byte head.
void writeRaw(Bytes& b, const PxdRawElement& r)
{
    const u64 rec = grow(b, 16 + r.body.size());
    putName(b, rec, r.name);
    put32(b, rec + 0x0C, r.kind);
    std::copy(r.body.begin(), r.body.end(), b.begin() + rec + 16);
}

std::string elementName(const PxdElement& e)
{
    return std::visit([](const auto& v) { return v.name; }, e);
}

} // namespace

// Textures are numbered after all elements, matching the directory order of writePxd: with three
// elements, the second texture is 4. Full names are compared, though the file keeps eight bytes,
// and the first match wins.
i32 PxdFile::indexOf(const std::string& name) const
{
    for (size_t i = 0; i < elements.size(); ++i)
        if (elementName(elements[i]) == name)
            return i32(i);
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i].name == name)
            return i32(elements.size() + i);
    return -1;
}

Bytes writePxd(const PxdFile& f)
{
    const u64 entries = f.elements.size() + f.textures.size();
    Bytes b(0x30 + entries * 32, 0);
    put32(b, 0x04, u32(f.elements.size()));
    put32(b, 0x0C, u32(f.textures.size()));
    for (size_t i = 0; i < f.elements.size(); ++i) {
        // Aligning before the position is taken makes the record start on a 16-byte boundary, and
        // the tables inside an object then have offsets that are multiples of 16 too.
        align16(b);
        const u64 rec = b.size();
        put32(b, 0x30 + i * 32 + 0x10, u32(rec));
        std::visit(
            [&](const auto& e) {
                using T = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<T, PxdObject>)
                    writeObject(b, e);
                else if constexpr (std::is_same_v<T, PxdVariantSet>)
                    writeVariantSet(b, e);
                else if constexpr (std::is_same_v<T, PxdList>)
                    writeList(b, e);
                else
                    writeRaw(b, e);
            },
            f.elements[i]);
        putName(b, 0x30 + i * 32, elementName(f.elements[i]));
    }
    for (size_t i = 0; i < f.textures.size(); ++i) {
        const PxdTexture& t = f.textures[i];
        // Compression type 0 stores the decoded bytes as they are.
        const Bytes stored = t.compressType ? encodeQzcmp(t.compressType, t.decoded) : t.decoded;
        align16(b);
        // The pixel data begins 0x30 bytes into the record, after the 16-byte head and the 32-byte
        // texture header.
        const u64 rec = grow(b, 16 + 32 + stored.size());
        // Sizes set by the caller replace the real ones in the texture header only; the directory
        // entry below uses the real stored length plus 48.
        put32(b, rec + 0x10, t.storedSize ? *t.storedSize : u32(stored.size()));
        put32(b, rec + 0x14, t.decodedSize ? *t.decodedSize : u32(t.decoded.size()));
        put16(b, rec + 0x18, t.width);
        put16(b, rec + 0x1A, t.height);
        put16(b, rec + 0x1C, t.paletteCount);
        put8(b, rec + 0x1E, t.bitsPerPixel);
        put8(b, rec + 0x1F, t.option);
        put8(b, rec + 0x20, t.format);
        std::copy(stored.begin(), stored.end(), b.begin() + rec + 0x30);
        const u64 e = 0x30 + (f.elements.size() + i) * 32;
        putName(b, e, t.name);
        put32(b, e + 0x08, u32(16 + 32 + stored.size()));
        put32(b, e + 0x0C, t.entryKind);
        put32(b, e + 0x10, u32(rec));
        // A zero entry size falls back to the texture's own, separately for width and height.
        put32(b, e + 0x14, t.entryWidth ? t.entryWidth : t.width);
        put32(b, e + 0x18, t.entryHeight ? t.entryHeight : t.height);
    }
    align16(b);
    // The total size includes the final padding, so it is written last.
    put32(b, 0x1C, u32(b.size()));
    return b;
}

// The pixels are taken as given; their length is not checked against the width and height.
PxdTexture pxdTexture32(const std::string& name, u16 width, u16 height, const Bytes& bgra, u32 compressType)
{
    PxdTexture t;
    t.name = name;
    t.width = width;
    t.height = height;
    t.bitsPerPixel = 32;
    t.format = 0;
    t.decoded = bgra;
    t.compressType = compressType;
    return t;
}

// The palette goes ahead of the indices in the same data, low byte of each colour first: 16
// colours put the indices at byte 64.
PxdTexture pxdTexturePalette4(
    const std::string& name, u16 width, u16 height, const std::vector<u32>& palette, const Bytes& indices)
{
    PxdTexture t;
    t.name = name;
    t.width = width;
    t.height = height;
    t.bitsPerPixel = 4;
    t.format = 0;
    t.paletteCount = u16(palette.size());
    for (u32 c : palette)
        for (int i = 0; i < 4; ++i)
            t.decoded.push_back(u8(c >> (8 * i)));
    t.decoded.insert(t.decoded.end(), indices.begin(), indices.end());
    return t;
}

PxdTexture pxdTextureBc(const std::string& name, u8 format, u16 width, u16 height, const Bytes& blocks)
{
    PxdTexture t;
    t.name = name;
    t.width = width;
    t.height = height;
    // Formats 2 and 3 count as four bits a pixel, any other value as eight.
    t.bitsPerPixel = format == 2 || format == 3 ? 4 : 8;
    t.format = format;
    t.decoded = blocks;
    return t;
}

// Makes a part with a single keyframe; fields not set here keep the defaults of PxdPartKeyframe.
PxdPart pxdQuadPart(const std::string& name, i32 element, i16 w, i16 h, f32 x, f32 y)
{
    PxdPart p;
    p.name = name;
    PxdPartKeyframe k;
    k.element = element;
    k.rect[2] = w;
    k.rect[3] = h;
    k.position[0] = x;
    k.position[1] = y;
    p.keyframes.push_back(k);
    return p;
}

} // namespace tools
