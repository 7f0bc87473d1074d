// The real game binary started in a folder that does not hold its data: one
// message naming the folder it looked in and what is missing, status 1, and
// nothing started or written there. Data spelt in capitals is no such case:
// the game loads it, so the check lets it through.

#include "game/GameProcess.h"
#include "game/SampleData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The names directly in a folder.
std::set<std::string> entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

size_t occurrences(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(StartWithoutData, SaysWhereItLookedAndWhatIsMissingThenEndsWithOneAndWritesNothing)
{
    ASSERT_FALSE(vwtest::sampleGamedata().empty());
    struct Case {
        const char* name;
        std::function<void(const vwtest::TempDir&)> lay;
        // What the message names besides the working folder.
        std::string missing;
    };
    const Case cases[] = {
        {"an empty folder", [](const vwtest::TempDir&) {}, "no folder gamedata/"},
        {"a file called gamedata", [](const vwtest::TempDir& w) { w.write("gamedata", "not a folder"); },
            "no folder gamedata/"},
        {"the data without its script bundle",
            [](const vwtest::TempDir& w) {
                vwtest::copySampleData(vwtest::sampleGamedata(), w);
                fs::remove(w / "gamedata" / "script.lub");
            },
            "gamedata holds no script bundle (script.lub)"},
        {"a folder where the script bundle should be",
            [](const vwtest::TempDir& w) {
                vwtest::copySampleData(vwtest::sampleGamedata(), w);
                fs::remove(w / "gamedata" / "script.lub");
                fs::create_directories(w / "gamedata" / "script.lub");
            },
            "gamedata holds no script bundle (script.lub)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vwtest::TempDir work, locks;
        c.lay(work);
        const std::set<std::string> before = entries(work.path());

        // Headless, the message box prints its caption and text to standard error.
        vwtest::GameProcess game({locks.path().string(), work.path().string(), {}});
        ASSERT_TRUE(game.started());
        // Without the check the game would wait in a black window; the deadline ends that.
        EXPECT_EQ(game.exitStatus(120), 1) << game.stderrText();
        const std::string& err = game.stderrText();
        EXPECT_EQ(occurrences(err, "[Error] "), 1u) << err;
        EXPECT_NE(err.find(work.path().string()), std::string::npos) << "names the folder\n" << err;
        EXPECT_NE(err.find(c.missing), std::string::npos) << err;
        EXPECT_EQ(err.find("scene entered"), std::string::npos) << "nothing started\n" << err;
        EXPECT_FALSE(vwtest::hasSanitizerReport(err)) << err;

        EXPECT_FALSE(fs::exists(work / "settings.ini"));
        EXPECT_EQ(entries(work.path()), before) << "the folder is left as it was";
    }
}

TEST(StartWithoutData, CapitalisedDataFolderAndBundleStillLoad)
{
    ASSERT_FALSE(vwtest::sampleGamedata().empty());
    vwtest::TempDir work, locks;
    vwtest::copySampleData(vwtest::sampleGamedata(), work);
    fs::rename(work / "gamedata" / "script.lub", work / "gamedata" / "Script.LUB");
    fs::rename(work / "gamedata", work / "GameData");

    vwtest::GameProcess game({locks.path().string(), work.path().string(), {}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("start-up script finished")) << game.stderrText();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_EQ(game.stderrText().find("[Error] "), std::string::npos) << game.stderrText();
}

} // namespace
