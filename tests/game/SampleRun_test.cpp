// The real game binary on the sample game data, headless, with a save file:
// it boots through both logos and the common-resource loader, runs the
// start-up script, reaches the title menu's first press and ends on SIGTERM
// with status 0 and settings.ini written. With any one data file deleted or
// cut to half its size, in a run that goes as far as the file's use (the
// title, or play through a replayed new game or continue), it names the file
// and runs on without it or ends: never a crash, a hang or a sanitizer report.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SaveImage.h"
#include "game/XServer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using vwtest::Picture;

class SampleRun : public ::testing::Test {
protected:
    // The sample data is built once, by the data tool, as the build does.
    static void SetUpTestSuite() { s_sample.build(); }
    static void TearDownTestSuite() { s_sample.drop(); }

    static fs::path gamedata() { return s_sample.gamedata(); }

    // Every file of the built data.
    static std::vector<std::string> dataFiles()
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(gamedata()))
            if (e.path().filename().string()[0] != '.')
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    static void copyData(const vwtest::TempDir& work) { s_sample.copyTo(work); }

    void runWithEachFileBroken(bool truncate);

    static vwtest::BuiltSample s_sample;
};

vwtest::BuiltSample SampleRun::s_sample;

// The title menu's first-press state: the boot and the title are done.
constexpr const char* kAtTitle = "title menu: state 2";

TEST_F(SampleRun, BootsThroughLogosAndLoaderToTheTitleThenEndsCleanlyOnSigterm)
{
    vwtest::TempDir work, locks;
    copyData(work);
    vwtest::GameProcess game({locks.path().string(), work.path().string(),
        {{"VW_LOG_SINKS", "0x10,0x12,0x12,0x12"}}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor(kAtTitle)) << game.stderrText();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();

    EXPECT_TRUE(fs::exists(work / "settings.ini"));
    const std::string log = readText(work / "log.txt");
    const size_t boot = log.find("scene entered: boot"), title = log.find("scene entered: title");
    ASSERT_NE(boot, std::string::npos) << log;
    ASSERT_NE(title, std::string::npos) << log;
    EXPECT_LT(boot, title);
    EXPECT_NE(log.find("start-up script finished"), std::string::npos) << log;
    EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;
}

// How far a run must go before the game reads a file. Most are read by the
// boot, with a save file present, on the way to the title. The first-run
// notice is read only without a save; the areas, the town's characters, its
// things and scroll layers only in play, each in its own language's files.
struct Reach {
    enum Kind { Title, NewGame, Continue } kind = Title;
    // Continue: the saved area the game goes on in.
    std::string area;
    std::string lang = "C";
};

Reach reachOf(const std::string& file)
{
    // A new game in English: the notice, the title's Start, the town from
    // its opening (the crate's draw gives its animation only on this road).
    static const std::set<std::string> newGame = {"ch6061.pxd", "ch100.pxd", "ch200.pxd", "ch210.pxd",
        "ch230.pxd", "ch6001.pxd", "mapScroll100000.tga", "mapScroll100010.tga", "town_en.vlwk"};
    // A continue: the town's entry script lays the darkness at once.
    static const std::map<std::string, Reach> continued = {
        {"darkness_10000.tga", {Reach::Continue, "town", "C"}},
        {"town.vlwk", {Reach::Continue, "town", "ja_JP.UTF-8"}},
        {"oldtown.vlwk", {Reach::Continue, "oldtown", "ja_JP.UTF-8"}},
        {"oldtown_en.vlwk", {Reach::Continue, "oldtown", "C"}},
        {"home.vlwk", {Reach::Continue, "home", "C"}},
        {"train.vlwk", {Reach::Continue, "train", "C"}}};
    if (newGame.count(file))
        return {Reach::NewGame, "", "C"};
    auto it = continued.find(file);
    return it == continued.end() ? Reach{} : it->second;
}

// The last frame of a replayed run, and the frame it reports on.
constexpr unsigned kNewGameQuit = 600, kContinueQuit = 460;

// Decide on each page of the notice, the logos, the title's press and Start.
vwtest::ReplayScript playSession(Reach::Kind kind)
{
    vwtest::ReplayScript s;
    const std::vector<unsigned> taps = kind == Reach::NewGame
        ? std::vector<unsigned>{60, 80, 100, 120, 140, 160, 180, 230, 290, 420, 450}
        : std::vector<unsigned>{60, 130, 300, 330};
    for (unsigned f : taps)
        s.tap(f, "key=44");
    const unsigned quit = kind == Reach::NewGame ? kNewGameQuit : kContinueQuit;
    s.mark(quit - 10);
    s.quit(quit);
    return s;
}

// Every data file in turn deleted (or cut to half its size), each in a run
// that goes as far as the game's use of it; the runs go side by side. The
// file is always named; a run that ends with status 0 reached its goal.
void SampleRun::runWithEachFileBroken(bool truncate)
{
    struct Case {
        std::string file;
        Reach reach;
        std::unique_ptr<vwtest::TempDir> work, locks;
        std::unique_ptr<vwtest::GameProcess> game;
    };
    std::vector<Case> cases;
    for (const std::string& file : dataFiles())
        cases.push_back({file, reachOf(file), nullptr, nullptr, nullptr});
    // The boot's runs together, then the longer replays together, so a run
    // at the title does not wait on a replay of its batch.
    std::stable_sort(cases.begin(), cases.end(),
        [](const Case& a, const Case& b) { return a.reach.kind == Reach::Title && b.reach.kind != Reach::Title; });

    auto start = [truncate](Case& c) {
        c.work = std::make_unique<vwtest::TempDir>();
        c.locks = std::make_unique<vwtest::TempDir>();
        copyData(*c.work);
        const fs::path target = *c.work / "gamedata" / c.file;
        if (truncate)
            fs::resize_file(target, fs::file_size(target) / 2);
        else
            fs::remove(target);
        const fs::path save = *c.work / "savedata" / "savedata.sav";
        if (c.reach.kind == Reach::Title) {
            c.game = std::make_unique<vwtest::GameProcess>(
                vwtest::GameRun{c.locks->path().string(), c.work->path().string(), {}});
            return;
        }
        fs::remove(save);
        if (c.reach.kind == Reach::Continue)
            vwtest::SaveImage().soundLevels(3, 3).place(c.reach.area, 600.0f, 450.0f).placeState(1, 2).write(save);
        c.game = std::make_unique<vwtest::GameProcess>(
            vwtest::replayRun(*c.work, *c.locks, playSession(c.reach.kind), {{"LANG", c.reach.lang}}));
    };
    auto finish = [truncate](Case& c) {
        SCOPED_TRACE(c.file + (truncate ? " cut to half" : " deleted"));
        vwtest::GameProcess& game = *c.game;
        ASSERT_TRUE(game.started());
        // It either reaches its goal or stops on its own; a wait that never
        // ends is the failure this looks for.
        bool reached = false;
        if (c.reach.kind == Reach::Title) {
            reached = game.waitFor(kAtTitle);
            if (reached)
                game.terminate();
        }
        const int status = game.exitStatus();
        const std::string& err = game.stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(err)) << err;
        EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << err;
        EXPECT_NE(err.find(c.file), std::string::npos) << "the message names the file\n" << err;
        if (status != 0)
            return;
        if (c.reach.kind == Reach::Title) {
            EXPECT_TRUE(reached) << err;
        } else {
            // The replay went on into play and to its last frame.
            vwtest::ReplayReport report;
            const unsigned marked = (c.reach.kind == Reach::NewGame ? kNewGameQuit : kContinueQuit) - 10;
            ASSERT_TRUE(report.load(vwtest::reportPath(*c.work, marked, "txt"))) << err;
            EXPECT_EQ(report["scene"].substr(0, 5), "game ") << report["scene"];
        }
    };

    constexpr size_t kSideBySide = 8;
    for (size_t first = 0; first < cases.size();) {
        // A batch holds runs of one kind.
        size_t end = first;
        while (end < cases.size() && end - first < kSideBySide
            && (cases[end].reach.kind == Reach::Title) == (cases[first].reach.kind == Reach::Title))
            ++end;
        for (size_t i = first; i < end; ++i)
            start(cases[i]);
        for (size_t i = first; i < end; ++i) {
            finish(cases[i]);
            cases[i].game.reset();
            cases[i].work.reset();
            cases[i].locks.reset();
        }
        first = end;
    }
}

TEST_F(SampleRun, EachDataFileDeletedIsNamedAndDoneWithout) { runWithEachFileBroken(false); }

TEST_F(SampleRun, EachDataFileCutToHalfIsNamedAndDoneWithout) { runWithEachFileBroken(true); }

// Under an X server the game opens its titled window and presents real
// frames: the boot's 90th frame falls in the first logo's hold, fully shown.
TEST_F(SampleRun, ShowsItsWindowAndALogoOnAnXServer)
{
    if (!vwtest::hasXServerTools())
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    vwtest::XServer x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    vwtest::TempDir work, locks;
    copyData(work);
    const fs::path dump = work / "frame.ppm";
    vwtest::GameProcess game({locks.path().string(), work.path().string(),
        {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.display()}, {"VW_FRAME_DUMP", dump.string()},
            {"VW_DUMP_FRAME", "90"}}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor("frame dump written")) << game.stderrText();
    EXPECT_NE(x.windowTree().find("\"Veilwalk: Ashen Paths\""), std::string::npos) << x.windowTree();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();

    Picture frame;
    ASSERT_TRUE(frame.load(dump));
    // "QWSA_logo.tga": its border colour fills the screen, its inside shows
    // in the middle of the 512 x 512 logo at (224, 16).
    const unsigned char* background = frame.at(40, 40);
    EXPECT_TRUE(Picture::near(background, 0x181010, 12))
        << int(background[0]) << "," << int(background[1]) << "," << int(background[2]);
    const unsigned char* logo = frame.at(480, 272);
    EXPECT_TRUE(Picture::near(logo, 0x60A0D0, 12)) << int(logo[0]) << "," << int(logo[1]) << "," << int(logo[2]);
    EXPECT_GT(frame.count(320, 112, 640, 432, 0x60A0D0, 12), 1000);
}

// Without any audio device the game runs on, silent.
TEST_F(SampleRun, RunsWithNoAudioDeviceAtAll)
{
    vwtest::TempDir work, locks;
    copyData(work);
    vwtest::GameProcess game({locks.path().string(), work.path().string(), {{"SDL_AUDIODRIVER", "no-such-driver"}}});
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.waitFor(kAtTitle)) << game.stderrText();
    game.terminate();
    EXPECT_EQ(game.exitStatus(), 0) << game.stderrText();
    EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();
}

} // namespace
