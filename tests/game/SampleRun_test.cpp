// The real game binary on the sample game data, headless, with a save file:
// it boots through both logos and the common-resource loader, runs the
// start-up script, reaches the title menu's first press and ends on SIGTERM
// with status 0 and settings.ini written. With any one data file the boot
// reads deleted or cut to half its size it names the file or runs on without
// it: never a crash, a hang or a sanitizer report.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/SampleData.h"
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

    // The files the boot reads with a save file present. The areas, their
    // characters' animations, scroll layers and darkness filters are read by
    // the game, the menu animations by the start-up script once it loads
    // them and the notice's only on a first run: the boot opens none of them.
    static std::vector<std::string> dataFiles()
    {
        static const std::set<std::string> notRead = {"ch6061.pxd", "ch6030.pxd", "ch6120.pxd", "ch6010.pxd",
            "ch6020.pxd", "ch6021.pxd", "ch6040.pxd", "ch100.pxd", "mapScroll100000.tga", "mapScroll100010.tga",
            "darkness_10000.tga",
            // The town's things, read in play.
            "ch200.pxd", "ch210.pxd", "ch6001.pxd"};
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(gamedata())) {
            const std::string name = e.path().filename().string();
            if (e.path().extension() == ".vlwk" || notRead.count(name))
                continue;
            names.push_back(name);
        }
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

// Every data file in turn deleted (or cut to half its size); six games run
// side by side.
void SampleRun::runWithEachFileBroken(bool truncate)
{
    struct Case {
        std::string file;
        bool truncate;
        std::unique_ptr<vwtest::TempDir> work, locks;
        std::unique_ptr<vwtest::GameProcess> game;
    };
    std::vector<Case> cases;
    for (const std::string& file : dataFiles())
        cases.push_back({file, truncate, nullptr, nullptr, nullptr});

    auto start = [](Case& c) {
        c.work = std::make_unique<vwtest::TempDir>();
        c.locks = std::make_unique<vwtest::TempDir>();
        copyData(*c.work);
        const fs::path target = *c.work / "gamedata" / c.file;
        if (c.truncate)
            fs::resize_file(target, fs::file_size(target) / 2);
        else
            fs::remove(target);
        c.game = std::make_unique<vwtest::GameProcess>(
            vwtest::GameRun{c.locks->path().string(), c.work->path().string(), {}});
    };
    auto finish = [](Case& c) {
        SCOPED_TRACE(c.file + (c.truncate ? " cut to half" : " deleted"));
        vwtest::GameProcess& game = *c.game;
        ASSERT_TRUE(game.started());
        // It either reaches the title or stops on its own; a wait that never
        // ends is the failure this looks for.
        const bool atTitle = game.waitFor(kAtTitle);
        if (atTitle)
            game.terminate();
        const int status = game.exitStatus();
        const std::string& err = game.stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(err)) << err;
        EXPECT_TRUE(status == 0 || status == 1) << "status " << status << "\n" << err;
        if (status != 0 || !c.truncate) {
            EXPECT_NE(err.find(c.file), std::string::npos) << "the message names the file\n" << err;
        }
        if (status == 0) {
            EXPECT_TRUE(atTitle) << err;
        }
        c.game.reset();
        c.work.reset();
        c.locks.reset();
    };

    constexpr size_t kSideBySide = 6;
    for (size_t first = 0; first < cases.size(); first += kSideBySide) {
        const size_t end = std::min(cases.size(), first + kSideBySide);
        for (size_t i = first; i < end; ++i)
            start(cases[i]);
        for (size_t i = first; i < end; ++i)
            finish(cases[i]);
    }
}

TEST_F(SampleRun, EachDataFileDeletedIsNamedAndDoneWithout) { runWithEachFileBroken(false); }

TEST_F(SampleRun, EachDataFileCutToHalfIsNamedOrDoneWithout) { runWithEachFileBroken(true); }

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
