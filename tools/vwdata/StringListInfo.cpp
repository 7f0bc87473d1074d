// vwdata info for the string lists: every id with its font type and text, as
// the game's lookup finds it.
#include "vwdata/Command.h"

#include "framework/Data/CDataBaseIndex.h"
#include "framework/Data/StringLists.h"
#include "framework/Data/TableStrides.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace vwdata {
namespace {

// Looks only at what follows the last slash of either kind, so a folder name can't match.
// StringListDatabase_x.dat passes, whatever its bytes hold.
bool probeStringList(const std::string& path, const Bytes&)
{
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name.rfind("stringlistdatabase", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".dat") == 0;
}

int stringListInfo(const std::string& path, const Bytes& data)
{
    CDataBaseIndex index;
    if (!index.build(data.data(), data.size(), kStringListStride)) {
        std::fprintf(stderr, "%s: string list refused: shorter than its records or ids going down\n", path.c_str());
        return 1;
    }
    std::printf("%s: string list, %u strings\n", path.c_str(), index.count);
    int status = 0;
    for (u32 i = 0; i < index.count; ++i) {
        const u8* rec = index.record(i32(i));
        // Bytes 12 to 15 of the record, low byte first. The top byte is made unsigned before its
        // shift, because 24 places could push a bit into the sign of an int.
        const u32 font = u32(rec[12] | rec[13] << 8 | rec[14] << 16 | u32(rec[15]) << 24);
        // Found by id through the index rather than read from rec. A null result prints a note and
        // makes the exit status 1, and the later strings are still listed.
        const char* text = stringListText(index, data.data(), data.size(), index.ids[i]);
        if (!text) {
            std::printf("  %8u  font %u  (text outside the file)\n", index.ids[i], font);
            status = 1;
            continue;
        }
        std::printf("  %8u  font %u  \"%s\"\n", index.ids[i], font, text);
    }
    return status;
}

const FormatRegistrar registrar({"string list", &probeStringList, &stringListInfo, nullptr});

} // namespace
} // namespace vwdata
