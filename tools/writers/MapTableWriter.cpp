/*
 * Turns map entries into binary table files by building one TableRecord per entry, an id plus a
 * body packed field by field, and handing them to writeTable with a fixed stride. The map list
 * also gathers its names into one string while the records are built and appends it after the
 * table. Both scroll tables share one routine and differ in their stride and in whether the shifts
 * are written.
 */
#include "writers/MapTableWriter.h"

#include "writers/TableWriter.h"

namespace tools {
namespace {

// The body is 128 bytes: four 32-bit fields, three arrays of nine and the two part fields, less
// the id. The stride leaves four more for the id, so a new field must change both.
constexpr std::uint32_t kMapListStride = 132;
// Nine pairs of floats make 72 bytes, plus four for the id; the vertical table adds nine 32-bit
// shifts, giving 112.
constexpr std::uint32_t kScrollXStride = 76;
constexpr std::uint32_t kScrollYStride = 112;

void putLayerPairs(std::vector<std::uint8_t>& body, const MapScrollEntry& e)
{
    for (int l = 0; l < MapScrollEntry::kLayers; ++l) {
        table::putF32(body, e.factor[l]);
        table::putF32(body, e.speed[l]);
    }
}

std::vector<std::uint8_t> writeScroll(const std::vector<MapScrollEntry>& entries, std::uint32_t stride, bool shifts)
{
    std::vector<TableRecord> records;
    for (const MapScrollEntry& e : entries) {
        TableRecord r;
        r.id = e.id;
        putLayerPairs(r.body, e);
        if (shifts)
            for (std::int32_t v : e.yShift)
                table::putU32(r.body, std::uint32_t(v));
        records.push_back(std::move(r));
    }
    return writeTable(stride, records);
}

} // namespace

std::vector<std::uint8_t> writeMapList(const std::vector<MapListEntry>& entries)
{
    std::vector<TableRecord> records;
    std::string names;
    // Name offsets count from the first record, so the names begin right
    // after the last one.
    const std::uint32_t namesStart = std::uint32_t(entries.size()) * kMapListStride;
    for (const MapListEntry& e : entries) {
        TableRecord r;
        r.id = e.id;
        table::putU32(r.body, e.unused);
        // With two entries the names start at 264; if the first is "ab", the second starts at 267,
        // past the terminator. The offset must be taken before this entry's name is added.
        table::putU32(r.body, namesStart + std::uint32_t(names.size()));
        table::putU32(r.body, std::uint32_t(e.scrollLayers));
        for (std::int32_t v : e.textureCount)
            table::putU32(r.body, std::uint32_t(v));
        for (std::int32_t v : e.layerY)
            table::putU32(r.body, std::uint32_t(v));
        for (std::int32_t v : e.layerX)
            table::putU32(r.body, std::uint32_t(v));
        table::putU32(r.body, std::uint32_t(e.partX));
        table::putU32(r.body, std::uint32_t(e.partY));
        names += e.name;
        names += '\0';
        records.push_back(std::move(r));
    }
    std::vector<std::uint8_t> out = writeTable(kMapListStride, records);
    out.insert(out.end(), names.begin(), names.end());
    return out;
}

std::vector<std::uint8_t> writeMapScrollX(const std::vector<MapScrollEntry>& entries)
{
    return writeScroll(entries, kScrollXStride, false);
}

std::vector<std::uint8_t> writeMapScrollY(const std::vector<MapScrollEntry>& entries)
{
    return writeScroll(entries, kScrollYStride, true);
}

} // namespace tools
