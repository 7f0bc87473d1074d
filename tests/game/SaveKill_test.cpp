// The game killed (SIGKILL) while it saves in play, at each moment of the
// save file's write, never leaves a torn save: the file is the old save or
// the whole new one (the same in every run: the replay is deterministic), and
// the next continue runs on it into the game.
//
// The sample data gets a home area script of the test's own that sets a
// flag and saves; the replay mode's kill point ends the process inside that
// save.

#include "game/GameProcess.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kHomeScript = R"(-- Sets flag 10301 and saves, each time the home area runs its script.
function home()
  VwGameDataSetFlag(1, 10301)
  VwGameDataSave()
end
)";

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Boot on the save, the title's press and Start (decide: Z), into the home area.
vwtest::ReplayScript continueIntoHome()
{
    vwtest::ReplayScript s;
    s.line("report flag 10301");
    s.tap(400, "key=44").tap(460, "key=44");
    s.mark(600);
    s.quit(620);
    return s;
}

class SaveKill : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sample.buildWithScripts({{"home", kHomeScript}});
    }
    static void TearDownTestSuite() { s_sample.drop(); }

    struct Run : vwtest::ReplayProcess {
        Run() { s_sample.copyTo(*work); }
        fs::path save() const { return *work / "savedata" / "savedata.sav"; }
        void start(const std::string& killPoint)
        {
            std::map<std::string, std::string> env;
            if (!killPoint.empty())
                env["VW_REPLAY_KILL_SAVE"] = killPoint;
            ReplayProcess::start(continueIntoHome(), env);
        }
    };

    static vwtest::BuiltSample s_sample;
};

vwtest::BuiltSample SaveKill::s_sample;

TEST_F(SaveKill, EachKillPointLeavesTheOldOrTheNewSaveAndTheNextContinueLoadsIt)
{
    struct Case {
        const char* point;
        bool newSaveInPlace;
        std::unique_ptr<Run> run = std::make_unique<Run>();
    };
    std::vector<Case> cases;
    for (auto [point, isNew] : {std::pair{"after-open", false}, {"after-half", false}, {"after-flush", false},
             {"after-rename", true}, {"after-folder-flush", true}})
        cases.push_back({point, isNew});
    const std::string oldSave = readBytes(cases.front().run->save());
    // Side by side: each kill.
    for (Case& c : cases)
        c.run->start(c.point);
    for (Case& c : cases) {
        ASSERT_TRUE(c.run->game->started());
        EXPECT_EQ(c.run->game->exitStatus(), -1) << c.point << ": killed, not ended\n" << c.run->game->stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(c.run->game->stderrText())) << c.run->game->stderrText();
    }
    // Killed once the write was complete: the game's first save in play, whole.
    const std::string newSave = readBytes(cases.back().run->save());
    ASSERT_EQ(newSave.size(), oldSave.size());
    ASSERT_TRUE(newSave != oldSave) << "the home script saved nothing";

    for (Case& c : cases) {
        SCOPED_TRACE(c.point);
        const std::string after = readBytes(c.run->save());
        EXPECT_TRUE(after == oldSave || after == newSave) << "torn: " << after.size() << " bytes";
        EXPECT_EQ(after == newSave, c.newSaveInPlace);
        // The next continue, side by side.
        fs::remove_all(*c.run->work / "replay");
        c.run->start("");
    }
    for (Case& c : cases) {
        SCOPED_TRACE(c.point);
        // The next continue runs on the save into the game.
        vwtest::GameProcess& next = *c.run->game;
        ASSERT_EQ(next.exitStatus(), 0) << next.stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(next.stderrText())) << next.stderrText();
        vwtest::ReplayReport report;
        ASSERT_TRUE(report.load(vwtest::reportPath(*c.run->work, 600, "txt")));
        EXPECT_EQ(report["scene"].rfind("game ", 0), 0u) << report["scene"];
    }
}

} // namespace
