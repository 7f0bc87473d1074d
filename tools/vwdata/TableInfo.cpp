// vwdata info for the fixed-record tables ("...DataBase.dat"): the record
// count, the stride the game reads them with, and the ids the index holds.
#include "vwdata/Command.h"
#include "vwdata/TableFields.h"

#include "framework/Data/CDataBaseIndex.h"
#include "framework/Data/TableStrides.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vwdata {
namespace {

// The last part of the path in lower case, the form in which the probe, the stride list and
// printTableFields compare names.
std::string baseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

bool endsWith(const std::string& s, const char* tail)
{
    const size_t n = std::strlen(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// String lists and the map list have readers of their own.
bool probeTable(const std::string& path, const Bytes&)
{
    // The first format that accepts a file gets it, and registrars in different source files have
    // no fixed order, so names with their own readers must be turned down here:
    // stringlistdatabase.dat also ends in database.dat.
    const std::string name = baseName(path);
    return endsWith(name, "database.dat") && name.rfind("stringlistdatabase", 0) != 0
        && name != "maplistdatabase.dat";
}

// Returns 0 for an unlisted name, which makes tableInfo work the stride out from the file size.
u32 knownStride(const std::string& name)
{
    struct Known {
        const char* name;
        u32 stride;
    };
    static const Known known[] = {
        {"characterdatabase.dat", kCharacterTableStride}, {"discoverdatabase.dat", kDiscoverTableStride},
        {"playerdatabase.dat", kPlayerTableStride}, {"itemdatabase.dat", kItemTableStride},
        {"holddatabase.dat", kHoldTableStride}, {"flaglistdatabase.dat", kFlagListTableStride},
        {"sounddatabase.dat", kSoundTableStride}, {"itemconsumedatabase.dat", 16},
    };
    for (const Known& k : known)
        if (name == k.name)
            return k.stride;
    return 0;
}

int tableInfo(const std::string& path, const Bytes& data)
{
    if (data.size() < 4) {
        std::fprintf(stderr, "%s: table refused: %zu bytes, no record count\n", path.c_str(), data.size());
        return 1;
    }
    // The count is the first two bytes, low byte first, so it can't pass 65,535. The size guess
    // below takes the records to start at byte 4.
    const u32 count = u32(data[0] | data[1] << 8);
    u32 stride = knownStride(baseName(path));
    const bool guessed = stride == 0;
    // Rounded down: 1,009 bytes and 10 records give 1,005 / 10 = 100, with 5 bytes left over. A
    // count of 0 skips the division and leaves the stride at 0.
    if (guessed && count)
        stride = u32((data.size() - 4) / count);
    std::printf("%s: table, %u records of %u bytes%s, %zu bytes in the file\n", path.c_str(), count, stride,
        guessed ? " (stride guessed from the size)" : "", data.size());
    if (count == 0)
        return 0;
    CDataBaseIndex index;
    if (!index.build(data.data(), data.size(), stride)) {
        std::fprintf(stderr, "%s: table refused: shorter than its records or ids going down\n", path.c_str());
        return 1;
    }
    // A table with a known field layout is printed in full here, in place of the short id listing
    // below.
    if (printTableFields(baseName(path), index))
        return 0;
    // At most 20 ids are listed; with 25 records the closing line says 5 more and gives the last
    // id.
    const u32 shown = std::min<u32>(count, 20);
    for (u32 i = 0; i < shown; ++i)
        std::printf("  %5u  id %u\n", i, index.ids[i]);
    if (shown < count)
        std::printf("  ... %u more, last id %u\n", count - shown, index.ids[count - 1]);
    return 0;
}

const FormatRegistrar registrar({"data table", &probeTable, &tableInfo, nullptr});

} // namespace
} // namespace vwdata
