// A game saved in one run and continued in the next, through the real binary:
// what the first run set and saved (game flags, an item count, the place) is
// what the next run's entry script finds when the title's Start continues.
//
// The sample data gets two area scripts of the test's own. The first run
// continues the fresh save into home, whose script sets the state and saves
// the town as the place to continue; the next run continues into the town,
// whose script copies what it finds on entry into flags of its own and puts
// the protagonist on the restart point.

#include "game/GameProcess.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kHomeScript = R"(-- The first run: state set in the area, then saved with the town as the place.
Include("sample_common")

function home()
  VwGameDataSetFlag(1, 10301)
  VwGameDataSetFlag(1, 1001)
  VwItemSetNum(3001, 2)
  VwGameDataSavePlace("town", 640, 448, 0)
  VwGameDataSave()
  sample_put_protagonist(256, 384)
end
)";

constexpr const char* kTownScript = R"(-- The next run: what the entry finds, copied where the test can read it.
Include("sample_common")

function town()
  VwGameDataSetFlag(VwGameDataGetFlag(10301), 10311)
  VwGameDataSetFlag(VwGameDataGetFlag(1001), 1011)
  local x, y = VwMapGetRestartPoint()
  sample_put_protagonist(x, y)
end
)";

// Boot on the save, the title's press and Start (decide: Z), into the saved area.
vwtest::ReplayScript continueAndLook()
{
    vwtest::ReplayScript s;
    for (const char* flag : {"10301", "1001", "10311", "1011"})
        s.line(std::string("report flag ") + flag);
    s.line("report item 3001");
    s.tap(400, "key=44").tap(460, "key=44");
    s.mark(600);
    s.quit(620);
    return s;
}

std::vector<unsigned char> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Flag `flag` of a save file as it lies on disk: bit 7 - flag % 8 of byte
// flag / 8, every byte inverted.
bool savedFlag(const std::vector<unsigned char>& file, int flag)
{
    const unsigned char image = static_cast<unsigned char>(~file.at(size_t(flag / 8)));
    return (image >> (7 - flag % 8) & 1) != 0;
}

class SampleContinue : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sample.buildWithScripts({{"home", kHomeScript}, {"town", kTownScript}});
    }
    static void TearDownTestSuite() { s_sample.drop(); }

    // Runs the session in `run`'s folder to its end.
    static void play(vwtest::ReplayProcess& run)
    {
        fs::remove_all(*run.work / "replay");
        run.start(continueAndLook());
        ASSERT_TRUE(run.game->started());
        ASSERT_EQ(run.game->exitStatus(), 0) << run.game->stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(run.game->stderrText())) << run.game->stderrText();
    }

    static vwtest::BuiltSample s_sample;
};

vwtest::BuiltSample SampleContinue::s_sample;

TEST_F(SampleContinue, WhatOneRunSavedIsWhatTheNextRunsEntryScriptFinds)
{
    vwtest::ReplayProcess run;
    s_sample.copyTo(*run.work);
    const fs::path save = *run.work / "savedata" / "savedata.sav";

    play(run);
    vwtest::ReplayReport first;
    ASSERT_TRUE(first.load(vwtest::reportPath(*run.work, 600, "txt")));
    ASSERT_EQ(first["area"], "gamedata/home.vlwk") << "the fresh save continues at home";
    const std::vector<unsigned char> saved = readBytes(save);
    ASSERT_EQ(saved.size(), 7164u);
    EXPECT_TRUE(savedFlag(saved, 10301));
    EXPECT_TRUE(savedFlag(saved, 1001));

    play(run);
    vwtest::ReplayReport next;
    ASSERT_TRUE(next.load(vwtest::reportPath(*run.work, 600, "txt")));
    EXPECT_EQ(next["scene"].rfind("game ", 0), 0u) << next["scene"];
    EXPECT_EQ(next["area"], "gamedata/town_en.vlwk") << "the town, in English";
    EXPECT_EQ(next.flags, (std::vector<std::string>{"10301 1", "1001 1", "10311 1", "1011 1"}));
    EXPECT_EQ(next.items, std::vector<std::string>{"3001 2"});
    EXPECT_EQ(next["player"].rfind("640.000 448.000 ", 0), 0u) << next["player"];
}

} // namespace
