#pragma once
// Seed packs from our writer, with and without ids, for the pack targets.

#include "FuzzSeed.h"
#include "writers/PackWriter.h"

#include <cstring>
#include <vector>

namespace vwfuzz {

inline void writePackSeeds()
{
    if (!seeding())
        return;
    auto bytes = [](const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); };
    std::vector<tools::PackFile> files = {
        {"se_step.ogg", bytes("step"), 3}, {"ch1.pxd", bytes("pixie"), 7}, {"a.lzs", bytes("lzs!"), 1}};
    writeSeed("plain3", tools::writePack(files, false));
    writeSeed("ids3", tools::writePack(files, true));
    files.pop_back();
    writeSeed("ids2", tools::writePack(files, true));
}

} // namespace vwfuzz
