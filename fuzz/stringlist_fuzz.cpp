// String-list text lookups on arbitrary files: a text is either absent or a
// terminated string inside the file.
#include "FuzzSeed.h"

#include "framework/Data/CDataBaseIndex.h"
#include "framework/Data/StringLists.h"
#include "framework/Data/TableStrides.h"
#include "writers/StringListWriter.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    vwfuzz::writeSeed("en.dat", tools::writeStringList({{100, "Open"}, {101, "Close"}, {80100, ""}}));
    vwfuzz::writeSeed("one.dat", tools::writeStringList({{7, "x", 1}}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CDataBaseIndex index;
    // A refused file ends the run here, since there are no ids to look up.
    if (!index.build(data, size, kStringListStride))
        return 0;
    for (u32 i = 0; i < index.count; ++i) {
        // The ids come from the index itself, yet a null text is still accepted for them.
        const char* text = stringListText(index, data, size, index.ids[i]);
        if (!text)
            continue;
        const u8* at = reinterpret_cast<const u8*>(text);
        // The two range tests come first, so the length given to memchr is at least 1 and stops at
        // the file's end. A text starting on the last byte passes only if that byte is zero.
        if (at < data || at >= data + size || !std::memchr(at, 0, size_t(data + size - at)))
            std::abort();
    }
    return 0;
}
