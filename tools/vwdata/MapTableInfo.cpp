// vwdata info for the map tables: the map list with its names, and the
// horizontal and vertical scroll tables layer by layer.
#include "vwdata/Command.h"

#include "framework/Data/CDataBaseIndex.h"
#include "world/Map/MapListRecord.h"
#include "world/Map/MapScrollRecord.h"
#include "world/Map/MapTableStrides.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vwdata {
namespace {

// Cuts at the last slash of either kind, so "data\Map\MapScrollX.dat" gives "mapscrollx.dat". A
// path without a slash is used whole.
std::string lowerBaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// The stride doubles as the table's kind: 0 means no map table, and mapTableInfo compares the
// value to choose a record layout. The three strides therefore have to differ from each other.
u32 strideOf(const std::string& path)
{
    const std::string name = lowerBaseName(path);
    if (name == "maplistdatabase.dat")
        return kMapListStride;
    if (name == "mapscrollx.dat")
        return kMapScrollXStride;
    if (name == "mapscrolly.dat")
        return kMapScrollYStride;
    return 0;
}

bool probeMapTable(const std::string& path, const Bytes&) { return strideOf(path) != 0; }

// Copies the record out instead of casting the pointer, so p needs no alignment. At least sizeof
// r.bytes bytes must be readable there.
template <class T>
T recordAt(const u8* p)
{
    T r;
    std::memcpy(r.bytes, p, sizeof r.bytes);
    return r;
}

int mapTableInfo(const std::string& path, const Bytes& data)
{
    const u32 stride = strideOf(path);
    CDataBaseIndex index;
    if (!index.build(data.data(), data.size(), stride)) {
        std::fprintf(stderr, "%s: map table refused: shorter than its records or ids going down\n", path.c_str());
        return 1;
    }
    std::printf("%s: map table, %u records of %u bytes\n", path.c_str(), index.count, stride);
    for (i32 i = 0; i < i32(index.count); ++i) {
        const u8* p = index.record(i);
        if (stride == kMapListStride) {
            const auto r = recordAt<MapListRecord>(p);
            // Name offsets count from byte 4 of the file, so offset 256 lands on byte 260. The sum
            // is 64-bit because an offset near the 32-bit limit would wrap back into the table.
            const u64 at = 4 + u64(r.nameOffset());
            // A name is printed only if its terminator also lies within the file; otherwise %s
            // would read past the buffer.
            const bool named = at < data.size() && std::memchr(data.data() + at, '\0', data.size() - at);
            std::printf("  %6d  %-31s scroll layers %s\n", r.id(),
                named ? reinterpret_cast<const char*>(data.data() + at) : "(no name: offset outside the table)",
                r.scrollLayers() ? "yes" : "no");
        } else {
            // Both scroll tables come through here. The id, factors and speeds are read with the
            // horizontal layout even for the vertical table, so the two records must agree on
            // those fields.
            const auto x = recordAt<MapScrollXRecord>(p);
            std::printf("  %6d ", x.id());
            for (u32 l = 0; l < MapScrollXRecord::kLayerCount; ++l)
                std::printf(" %g/%g", x.factor(l), x.speed(l));
            if (stride == kMapScrollYStride) {
                const auto y = recordAt<MapScrollYRecord>(p);
                std::printf("  shift");
                for (u32 l = 0; l < MapScrollYRecord::kLayerCount; ++l)
                    std::printf(" %d", y.yShift(l));
            }
            std::printf("\n");
        }
    }
    return 0;
}

const FormatRegistrar registrar({"map table", &probeMapTable, &mapTableInfo, nullptr});

} // namespace
} // namespace vwdata
