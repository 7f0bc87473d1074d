// vwdata info for area files (.vlwk): the header, where each section lies,
// the object records by kind, the statues, and what the loader refuses.
#include "vwdata/Command.h"

#include "world/Map/MapIndexEntry.h"
#include "world/Map/MapJizoPoint.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapWallIndexEntry.h"
#include "world/Map/VlwkLayout.h"

#include <cstdio>
#include <cstring>
#include <map>

namespace vwdata {
namespace {

bool probeArea(const std::string& path, const Bytes&)
{
    // Only the name decides, not the content; a path that is nothing but the extension is turned
    // down.
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".vlwk") == 0;
}

// Copies the record out, so the offset needs no alignment. Nothing is checked here: the caller
// must know that the whole record lies inside the data.
template <class T>
T recordAt(const Bytes& data, u64 offset)
{
    T r;
    std::memcpy(r.bytes, data.data() + offset, sizeof r.bytes);
    return r;
}

const char* kindName(i32 kind)
{
    static const char* const names[] = {"player", "enemy", "item", "gimmick", "actor", "effect", "event", "item icon"};
    if (kind >= 0 && kind < 8)
        return names[kind];
    // Kinds 8 and 9, negative ones and those above 10 share one name, and so one count in the
    // summary.
    return kind == 10 ? "demo" : "other";
}

void printSection(const char* name, const VlwkLayout::Section& s)
{
    std::printf("  %-12s at %10llu, %10llu bytes\n", name, (unsigned long long)s.offset, (unsigned long long)s.size);
}

int areaInfo(const std::string& path, const Bytes& data)
{
    // Must come before the parse, which gets a bare pointer and no length.
    if (data.size() < VlwkHeader::kSize) {
        std::fprintf(stderr, "%s: area refused: %zu bytes, shorter than the 40-byte header\n", path.c_str(), data.size());
        return 1;
    }
    const VlwkHeader h = VlwkHeader::parse(data.data());
    std::printf("%s: area, %u x %u blocks, start (%d, %d)\n", path.c_str(), h.width, h.height, h.startX, h.startY);
    std::printf("  walls %u, objects %u, sets %u, sprites %u, images %u, bank %u bytes\n", h.wallSegmentCount,
        h.objectRecordCount, h.placementSetCount, h.spriteRecordCount, h.imageCount, h.imageBankSize);
    VlwkLayout layout;
    // A returned text is the reason for refusal; null means the layout is filled in. The record
    // reads below take their offsets from it, so they must stay behind this check.
    if (const char* why = VlwkLayout::compute(h, data.size(), layout)) {
        std::fprintf(stderr, "%s: area refused: %s\n", path.c_str(), why);
        return 1;
    }
    printSection("walls", layout.walls);
    printSection("objects", layout.objects);
    printSection("sets", layout.sets);
    printSection("sprites", layout.sprites);
    printSection("image bank", layout.bank);
    printSection("block table", layout.blockTable);

    int status = 0;
    if (h.wallSegmentCount > 0) {
        u32 bad = 0;
        for (u64 i = 0; i < layout.blockCount; ++i) {
            const auto e = recordAt<MapWallIndexEntry>(data, layout.walls.offset + i * MapWallIndexEntry::kSize);
            // Added in 64 bits so that a large first and count cannot wrap round and pass. With 10
            // walls, first 8 and count 2 fit, count 3 does not.
            if (u64(e.first()) + e.count() > h.wallSegmentCount)
                ++bad;
        }
        // Reported only: the status stays 0, unlike for blocks and images outside the file.
        if (bad)
            std::printf("  %u wall index entries name walls past the last (those blocks get none)\n", bad);
    }
    std::map<std::string, u32> kinds;
    for (u32 i = 0; i < h.objectRecordCount; ++i) {
        const auto r = recordAt<MapObjectRecord>(data, layout.objects.offset + u64(i) * MapObjectRecord::kSize);
        // A new name starts at zero, so kinds without records are not printed; the map lists the
        // rest in alphabetical order.
        kinds[kindName(r.kind())] += 1;
        if (r.resourceId() == MapJizoPoint::kStatueResourceId)
            std::printf("  statue %d at (%d, %d), record %u\n", r.variable(0), r.x(), r.y(), i);
    }
    for (const auto& [name, n] : kinds)
        std::printf("  %-10s %u\n", name.c_str(), n);

    // Blocks and bank images are read on demand; each must lie inside the file.
    u32 badBlocks = 0, emptyBlocks = 0;
    for (u64 i = 0; i < layout.blockCount; ++i) {
        const auto e = recordAt<MapIndexEntry>(data, layout.blockTable.offset + i * MapIndexEntry::kSize);
        // Offsets count from the start of the block table. A block needs 584 bytes besides its
        // size, so even one of size 0 can fall outside; it then counts as bad, not as empty.
        if (layout.blockTable.offset + e.offset() + 584 + u64(e.size()) > data.size())
            ++badBlocks;
        else if (e.size() == 0)
            ++emptyBlocks;
    }
    u32 badImages = 0;
    for (u32 i = 0; i < h.imageCount; ++i) {
        // The bank's index entries begin 8 bytes in, but their offsets count from the start of the
        // bank. Here size 0 counts as bad, whereas a block may have no image.
        const auto e = recordAt<MapIndexEntry>(data, layout.bank.offset + 8 + u64(i) * MapIndexEntry::kSize);
        if (layout.bank.offset + e.offset() + u64(e.size()) > data.size() || e.size() == 0)
            ++badImages;
    }
    std::printf("  blocks: %llu, %u without an image\n", (unsigned long long)layout.blockCount, emptyBlocks);
    if (badBlocks || badImages) {
        std::printf("  %u blocks and %u bank images lie outside the file (they are dropped)\n", badBlocks, badImages);
        status = 1;
    }
    return status;
}

// An object at namespace scope: its constructor runs during static initialization, so the format
// is registered without a call from elsewhere.
const FormatRegistrar registrar({"area", &probeArea, &areaInfo, nullptr});

} // namespace
} // namespace vwdata
