/*
 * Lays an AreaDescription out as one binary area: a 40-byte header, then walls, objects, placement
 * sets, sprites, the image bank, the block table and the block data. The put functions append
 * everything before the block table to one buffer, while blocks go to the stream one at a time so
 * each picture can be dropped once written. Two values are filled in late: the bank's size inside
 * the buffer, and the block table by seeking back in the stream. Too many entries for a record
 * throw std::invalid_argument, a record of the wrong length std::logic_error.
 */
#include "writers/AreaWriter.h"

#include "writers/ImageWriters.h"
#include "writers/LzsWriter.h"
#include "writers/TableWriter.h"

#include <sstream>
#include <stdexcept>

namespace tools {
namespace {

using table::putF32;
using table::putU32;

void putI32(Bytes& out, std::int32_t v) { putU32(out, std::uint32_t(v)); }

void putFlags(Bytes& out, const std::uint32_t (&flags)[3])
{
    for (std::uint32_t f : flags)
        putU32(out, f);
}

// Fills all 8 slots, the unused ones with zero points, so the record's length doesn't depend on
// how many were given. The real number is in the counts putObject writes first.
void putPoints(Bytes& out, const std::vector<AreaPoint>& points)
{
    if (points.size() > 8)
        throw std::invalid_argument("an object record holds at most 8 points of a kind");
    for (size_t i = 0; i < 8; ++i) {
        const AreaPoint p = i < points.size() ? points[i] : AreaPoint{};
        putF32(out, p.x);
        putF32(out, p.y);
        putF32(out, p.z);
    }
}

// Fields are written in file order, and swapping two of them would still pass the length check. 64
// bytes of fields, flags and counts, 2 x 8 points of 12 bytes and a tail of 68 make 324.
void putObject(Bytes& out, const AreaObject& o)
{
    const size_t start = out.size();
    putI32(out, o.kind);
    putI32(out, o.resourceId);
    putI32(out, o.x);
    putI32(out, o.y);
    putI32(out, o.animation);
    putI32(out, o.direction);
    putI32(out, o.loopSeId);
    putI32(out, o.seRange);
    putFlags(out, o.required);
    putFlags(out, o.blocking);
    putI32(out, std::int32_t(o.moveAbout.size()));
    putI32(out, std::int32_t(o.eventPoints.size()));
    putPoints(out, o.moveAbout);
    putPoints(out, o.eventPoints);
    for (std::int32_t v : o.variables)
        putI32(out, v);
    putI32(out, o.group);
    for (std::int32_t l : o.links)
        putI32(out, l);
    putI32(out, o.eventTarget);
    putI32(out, o.reserved);
    if (out.size() - start != 324)
        throw std::logic_error("object record is not 324 bytes");
}

// Missing variants and records are padded, so every set has one length: 92 bytes, then 4 variants
// of 8 + 8 x 324 = 2,600 bytes, make 10,492.
void putSet(Bytes& out, const AreaSet& s)
{
    if (s.variants.size() > 4)
        throw std::invalid_argument("a placement set holds at most 4 variants");
    const size_t start = out.size();
    putI32(out, s.reserved);
    putI32(out, s.chosenVariant);
    putI32(out, s.left);
    putI32(out, s.top);
    putI32(out, s.right);
    putI32(out, s.bottom);
    for (std::int32_t v : s.placedIds)
        putI32(out, v);
    for (std::int32_t v : s.placedTypes)
        putI32(out, v);
    putI32(out, std::int32_t(s.variants.size()));
    for (size_t v = 0; v < 4; ++v) {
        // A missing variant gets weight 0 in place of the struct's default of 100.
        const AreaVariant variant = v < s.variants.size() ? s.variants[v] : AreaVariant{0, {}};
        if (variant.records.size() > 8)
            throw std::invalid_argument("a placement variant holds at most 8 records");
        putI32(out, variant.weight);
        putI32(out, std::int32_t(variant.records.size()));
        for (size_t r = 0; r < 8; ++r) {
            if (r < variant.records.size()) {
                putObject(out, variant.records[r]);
            } else {
                // Unused slots carry no flags and no links.
                AreaObject empty;
                // The struct starts with kind 1 and direction 2, so both are cleared by hand; its
                // default flags and links already fit an unused slot.
                empty.kind = 0;
                empty.direction = 0;
                putObject(out, empty);
            }
        }
    }
    if (out.size() - start != 10492)
        throw std::logic_error("placement set is not 10,492 bytes");
}

void putRect(Bytes& out, const AreaSpritePart& p)
{
    putF32(out, p.x);
    putF32(out, p.y);
    putF32(out, p.w);
    putF32(out, p.h);
}

// 15 fields of 4 bytes, 8 rectangles of 16 and the index make 192.
void putSprite(Bytes& out, const AreaSprite& s)
{
    const size_t start = out.size();
    putI32(out, s.imageId);
    putI32(out, s.x);
    putI32(out, s.y);
    putI32(out, s.w);
    putI32(out, s.h);
    putI32(out, s.rotation);
    putF32(out, s.scale);
    putI32(out, s.flipX);
    putI32(out, s.flipY);
    putI32(out, s.brightness);
    putI32(out, s.hidden);
    putU32(out, s.flag);
    putI32(out, s.partsMode);
    putI32(out, s.depthOffset0);
    putI32(out, s.depthOffset1);
    for (const AreaSpritePart& p : s.parts)
        putRect(out, p);
    for (const AreaSpritePart& p : s.partAreas)
        putRect(out, p);
    putI32(out, s.index);
    if (out.size() - start != 192)
        throw std::logic_error("sprite record is not 192 bytes");
}

void putWall(Bytes& out, const AreaWall& w)
{
    putI32(out, w.layer);
    putI32(out, w.side);
    putI32(out, w.x1);
    putI32(out, w.y1);
    putI32(out, w.x2);
    putI32(out, w.y2);
    putFlags(out, w.required);
    putFlags(out, w.blocking);
}

// An empty file is passed through uncompressed, so its stored size stays 0, which means no image.
Bytes storedImage(const AreaImage& image)
{
    if (image.stored || image.file.empty())
        return image.file;
    return writeLzs(image.file);
}

// 8 head bytes and 16 cells of 36 bytes put 584 bytes before the image. writeArea works out its
// offsets with that number and nothing here checks it, so a change to the cell layout must change
// both.
void putBlockData(std::ostream& out, const AreaBlock& b, const Bytes& image)
{
    Bytes data(b.head, b.head + 8);
    for (const AreaHitCell& c : b.cells) {
        putU32(data, c.flags);
        for (std::int32_t s : c.surface)
            putI32(data, s);
        for (std::int32_t l : c.light)
            putI32(data, l);
    }
    data.insert(data.end(), image.begin(), image.end());
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

} // namespace

void writeArea(std::ostream& out, const AreaDescription& area, const std::function<AreaImage(std::uint64_t)>& pictureOf,
    AreaLayout* layout)
{
    const std::uint64_t blockCount = std::uint64_t(area.width) * area.height;
    if (area.blocks.size() > blockCount)
        throw std::invalid_argument("more blocks than the grid holds");
    // Keys past the end of the list share one empty block, so a short list still gives a full
    // grid.
    auto blockAt = [&](std::uint64_t key) -> const AreaBlock& {
        static const AreaBlock empty{};
        return key < area.blocks.size() ? area.blocks[key] : empty;
    };
    std::uint32_t wallCount = 0;
    for (const AreaBlock& b : area.blocks)
        wallCount += std::uint32_t(b.walls.size());

    Bytes head;
    putI32(head, area.startX);
    putI32(head, area.startY);
    putU32(head, wallCount);
    putU32(head, std::uint32_t(area.objects.size()));
    putU32(head, std::uint32_t(area.sets.size()));
    putU32(head, std::uint32_t(area.bankImages.size()));
    const size_t bankSizeAt = head.size();
    putU32(head, 0); // the bank's size, once it is known
    putU32(head, std::uint32_t(area.sprites.size()));
    putU32(head, area.width);
    putU32(head, area.height);

    AreaLayout where;
    where.wallsOffset = std::uint32_t(head.size());
    // Without walls the section is left out whole, table included. Otherwise each block gets a
    // count and the index of its first wall: blocks with 2, 0 and 3 walls give (2, 0), (0, 2) and
    // (3, 2). The walls must then follow in the same block order.
    if (wallCount > 0) {
        std::uint32_t first = 0;
        for (std::uint64_t key = 0; key < blockCount; ++key) {
            const std::uint32_t n = std::uint32_t(blockAt(key).walls.size());
            putU32(head, n);
            putU32(head, first);
            first += n;
        }
        for (std::uint64_t key = 0; key < blockCount; ++key)
            for (const AreaWall& w : blockAt(key).walls)
                putWall(head, w);
    }
    where.objectsOffset = std::uint32_t(head.size());
    for (const AreaObject& o : area.objects)
        putObject(head, o);
    where.setsOffset = std::uint32_t(head.size());
    for (const AreaSet& s : area.sets)
        putSet(head, s);
    where.spritesOffset = std::uint32_t(head.size());
    for (const AreaSprite& s : area.sprites)
        putSprite(head, s);

    where.bankOffset = std::uint32_t(head.size());
    head.insert(head.end(), area.bankHead, area.bankHead + 8);
    std::vector<Bytes> images;
    for (const AreaImage& image : area.bankImages)
        images.push_back(storedImage(image));
    // Offsets count from the head's first byte; the images follow the index.
    std::uint32_t at = 8 + 8 * std::uint32_t(images.size());
    // Two images of 100 and 50 bytes get offsets 24 and 124, as 8 head bytes and two 8-byte
    // entries come first; the bank is then 174 bytes long.
    for (const Bytes& image : images) {
        putU32(head, at);
        putU32(head, std::uint32_t(image.size()));
        at += std::uint32_t(image.size());
    }
    for (const Bytes& image : images)
        head.insert(head.end(), image.begin(), image.end());
    const std::uint32_t bankSize = std::uint32_t(head.size()) - where.bankOffset;
    for (int i = 0; i < 4; ++i)
        head[bankSizeAt + i] = std::uint8_t(bankSize >> (8 * i));
    images.clear();

    // The block table needs every block's size, which is known only once its
    // picture is compressed: it is written empty first and filled in at the end.
    where.blockTableOffset = std::uint32_t(head.size());
    // The area may begin anywhere in the stream, so the seek back to the table is counted from
    // here.
    const std::streampos start = out.tellp();
    out.write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
    const Bytes emptyTable(size_t(blockCount) * 8);
    out.write(reinterpret_cast<const char*>(emptyTable.data()), std::streamsize(emptyTable.size()));
    Bytes table;
    table.reserve(emptyTable.size());
    // Block offsets count from the table's first byte, so the first block starts just after the
    // table. With two blocks, the first without an image, they are 16 and 16 + 584 = 600.
    std::uint64_t blockAtOffset = blockCount * 8;
    for (std::uint64_t key = 0; key < blockCount; ++key) {
        // When pictureOf is given, a block's own image is ignored even if the returned one is
        // empty.
        const Bytes image = storedImage(pictureOf ? pictureOf(key) : blockAt(key).image);
        // Adding the table's position makes the limit hold for the end of the area, not just for
        // the stored offset. The test runs per block, so earlier blocks are already in out when it
        // throws.
        if (blockAtOffset + 584 + image.size() + where.blockTableOffset > 0xFFFFFFFFu)
            throw std::invalid_argument("the area does not fit in 32-bit offsets");
        putU32(table, std::uint32_t(blockAtOffset));
        putU32(table, std::uint32_t(image.size()));
        blockAtOffset += 584 + image.size();
        putBlockData(out, blockAt(key), image);
    }
    const std::streampos end = out.tellp();
    out.seekp(start + std::streamoff(where.blockTableOffset));
    out.write(reinterpret_cast<const char*>(table.data()), std::streamsize(table.size()));
    out.seekp(end);
    // One test covers the writes and seeks above, as a failed stream stays failed; layout is
    // filled in only on success.
    if (!out)
        throw std::runtime_error("the area could not be written");
    if (layout)
        *layout = where;
}

Bytes writeArea(const AreaDescription& area, AreaLayout* layout)
{
    std::ostringstream out(std::ios::binary);
    // The null pictureOf makes the blocks' own images the ones written.
    writeArea(out, area, nullptr, layout);
    const std::string text = std::move(out).str();
    return Bytes(text.begin(), text.end());
}

Bytes solidBlockImage(std::uint32_t argb, int width, int height)
{
    Bytes bgra(size_t(width) * height * 4);
    // Bytes go blue, green, red, alpha: 0xFF102030 becomes 30 20 10 FF.
    for (size_t i = 0; i < bgra.size(); i += 4) {
        bgra[i] = std::uint8_t(argb);
        bgra[i + 1] = std::uint8_t(argb >> 8);
        bgra[i + 2] = std::uint8_t(argb >> 16);
        bgra[i + 3] = std::uint8_t(argb >> 24);
    }
    return writeTga32(width, height, bgra);
}

} // namespace tools
