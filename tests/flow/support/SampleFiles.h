#pragma once
// The files of the sample game data the tree builds (build/gamedata).

#include "Core/Types.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace menutest {

// The bytes of a sample file; empty when it was not built.
inline std::vector<u8> sampleFile(const char* name)
{
    const std::filesystem::path p = std::filesystem::path(std::getenv("VW_BUILD_DIR")) / "gamedata" / name;
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace menutest
