#pragma once
// The sample game data for the end-to-end tests: built once per test
// program by the data tool, as the build does, and copied into each run's
// folder with a save file.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace vwtest {

// The sample's sources in the source tree.
inline std::filesystem::path sampleSources() { return std::filesystem::path(std::getenv("VW_TEST_SOURCE_DIR")) / "sample"; }

// Builds the sample (or sources laid out like it) into `into` (a gamedata/
// folder); false when the tool failed.
inline bool buildSampleData(const std::filesystem::path& into, const std::filesystem::path& sources = sampleSources())
{
    const std::string build = std::getenv("VW_BUILD_DIR");
    const std::string cmd
        = "'" + build + "/vwdata' build-sample '" + sources.string() + "' '" + into.string() + "'";
    const int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    return rc == 0;
}

// A folder to run the game in: its own copy of the data and a save file (an
// all-zero image: every byte inverted on disk).
inline void copySampleData(const std::filesystem::path& gamedata, const TempDir& work)
{
    namespace fs = std::filesystem;
    fs::copy(gamedata, work / "gamedata", fs::copy_options::recursive);
    fs::create_directories(work / "savedata");
    std::ofstream save(work / "savedata" / "savedata.sav", std::ios::binary);
    const std::string image(7164, '\xFF');
    save.write(image.data(), std::streamsize(image.size()));
}

// The sample data built once for the whole test program, in a folder that
// goes when the program ends; empty when the data tool failed.
inline const std::filesystem::path& sampleGamedata()
{
    static const TempDir folder;
    static const std::filesystem::path built = [] {
        const std::filesystem::path gamedata = folder.path() / "gamedata";
        return buildSampleData(gamedata) ? gamedata : std::filesystem::path();
    }();
    return built;
}

// The sample data of a test suite: built in its SetUpTestSuite, dropped in
// its TearDownTestSuite.
class BuiltSample {
public:
    void build(const std::filesystem::path& sources = sampleSources())
    {
        m_dir = std::make_unique<TempDir>();
        buildSampleData(gamedata(), sources);
    }
    // The sample with some of its scripts replaced: name (without ".lua") to
    // the script's text, written over a copy of the sources.
    void buildWithScripts(const std::map<std::string, std::string>& scripts)
    {
        TempDir sources;
        std::filesystem::copy(sampleSources(), sources.path(), std::filesystem::copy_options::recursive);
        for (const auto& [name, text] : scripts)
            std::ofstream(sources / "scripts" / (name + ".lua"), std::ios::binary) << text;
        build(sources.path());
    }
    void drop() { m_dir.reset(); }
    std::filesystem::path gamedata() const { return m_dir->path() / "gamedata"; }
    // A folder to run the game in, with its own copy of the data and a save file.
    void copyTo(const TempDir& work) const { copySampleData(gamedata(), work); }

private:
    std::unique_ptr<TempDir> m_dir;
};

} // namespace vwtest
