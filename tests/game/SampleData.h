#pragma once
// The sample game data as the build makes it: the data tool's build-sample
// from the source tree's sample/, run once per test program into a folder
// of its own that goes when the program ends.

#include "support/TempDir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vwtest {

// The built gamedata/ folder; empty when the data tool failed.
inline const std::filesystem::path& sampleGamedata()
{
    static const TempDir folder;
    static const std::filesystem::path built = [] {
        const std::filesystem::path gamedata = folder.path() / "gamedata";
        const std::string cmd = "'" + std::string(std::getenv("VW_BUILD_DIR")) + "/vwdata' build-sample '"
            + std::getenv("VW_TEST_SOURCE_DIR") + "/sample' '" + gamedata.string() + "'";
        if (std::system(cmd.c_str()) == 0)
            return gamedata;
        std::fprintf(stderr, "failed: %s\n", cmd.c_str());
        return std::filesystem::path();
    }();
    return built;
}

} // namespace vwtest
