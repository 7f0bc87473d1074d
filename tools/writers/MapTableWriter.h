#pragma once
// Writers of the map tables: "MapListDataBase.dat" (records, then the
// NUL-terminated names they point to), "MapScrollX.dat" and "MapScrollY.dat".

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct MapListEntry {
    static constexpr int kLayers = 9;

    std::uint32_t id = 0;
    std::uint32_t unused = 0;
    // The area file's name without ".vlwk".
    std::string name;
    std::int32_t scrollLayers = 0;
    std::int32_t textureCount[kLayers] = {};
    std::int32_t layerY[kLayers] = {};
    std::int32_t layerX[kLayers] = {};
    std::int32_t partX = 0;
    std::int32_t partY = 0;
};

struct MapScrollEntry {
    static constexpr int kLayers = 9;

    std::uint32_t id = 0;
    float factor[kLayers] = {};
    float speed[kLayers] = {};
    // The vertical table only: 1 puts the layer's copies 272 pixels lower.
    std::int32_t yShift[kLayers] = {};
};

// Records in the order given; names follow the records in the same order.
std::vector<std::uint8_t> writeMapList(const std::vector<MapListEntry>& entries);
std::vector<std::uint8_t> writeMapScrollX(const std::vector<MapScrollEntry>& entries);
std::vector<std::uint8_t> writeMapScrollY(const std::vector<MapScrollEntry>& entries);

} // namespace tools
