// The real game binary in its replay mode on the sample data: a session of
// held keys from the boot through the title into the game, run twice in
// fresh processes, gives the same state at every marked frame, and what the
// reports say agrees with what the frames show.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>
#include <string>

namespace {

// Default keyboard bindings: decide Z, the arrows.
const std::string kDecide = "key=44";
const std::string kDown = "key=208";

class Replay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_sample.build(); }
    static void TearDownTestSuite() { s_sample.drop(); }

    using Run = vwtest::ReplayProcess;
    static std::unique_ptr<Run> start(const vwtest::ReplayScript& session)
    {
        auto run = std::make_unique<Run>();
        s_sample.copyTo(*run->work);
        run->start(session);
        return run;
    }

    static vwtest::BuiltSample s_sample;
};

vwtest::BuiltSample Replay::s_sample;

// The session: boot on a save file (no first-run notice), the title's
// press, Start, and on into the game as far as the sample goes. To drive
// further, add rows and marks at the end.
vwtest::ReplayScript bootTitleAndStart()
{
    vwtest::ReplayScript s;
    s.line("report flag 10300").line("report item 3003");
    s.mark(5);              // the boot's first logo fading in
    s.mark(120);            // a logo held
    s.tap(400, kDecide);    // the title's press
    s.mark(420);
    s.tap(460, kDecide);    // Start
    s.mark(480);
    s.mark(700);
    s.quit(760);
    return s;
}

TEST_F(Replay, TwoRunsOfTheSessionGiveTheSameStateAtEveryMarkedFrame)
{
    const vwtest::ReplayScript session = bootTitleAndStart();
    const std::unique_ptr<Run> first = start(session), second = start(session);
    for (Run* run : {first.get(), second.get()}) {
        ASSERT_TRUE(run->game->started());
        EXPECT_EQ(run->game->exitStatus(), 0) << run->game->stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(run->game->stderrText())) << run->game->stderrText();
        EXPECT_EQ(run->game->stderrText().find("loads still pending"), std::string::npos);
    }
    for (unsigned frame : session.marks()) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        vwtest::ReplayReport a, b;
        ASSERT_TRUE(a.load(vwtest::reportPath(*first->work, frame, "txt")));
        ASSERT_TRUE(b.load(vwtest::reportPath(*second->work, frame, "txt")));
        EXPECT_EQ(a["hash"], b["hash"]);
        EXPECT_EQ(a["scene"], b["scene"]);
        EXPECT_EQ(a["frame"], std::to_string(frame));
        vwtest::Picture pa, pb;
        ASSERT_TRUE(pa.load(vwtest::reportPath(*first->work, frame, "ppm")));
        ASSERT_TRUE(pb.load(vwtest::reportPath(*second->work, frame, "ppm")));
        EXPECT_EQ(pa.rgb, pb.rgb);
    }
}

// What the reports say against what the frames show, and the route: the
// boot's black before the first logo, the logo held, the game reached.
TEST_F(Replay, ReportsAgreeWithTheFramesAndTheSessionReachesTheGame)
{
    const vwtest::ReplayScript session = bootTitleAndStart();
    const std::unique_ptr<Run> run = start(session);
    ASSERT_TRUE(run->game->started());
    ASSERT_EQ(run->game->exitStatus(), 0) << run->game->stderrText();
    std::string lastScene;
    for (unsigned frame : session.marks()) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        vwtest::ReplayReport report;
        vwtest::Picture picture;
        ASSERT_TRUE(report.load(vwtest::reportPath(*run->work, frame, "txt")));
        ASSERT_TRUE(picture.load(vwtest::reportPath(*run->work, frame, "ppm")));
        EXPECT_EQ(report.flags, std::vector<std::string>{"10300 0"}) << "a fresh save has the flag clear";
        std::istringstream scene(report["scene"]);
        std::string name;
        int state = -1;
        scene >> name >> state;
        if (name == "boot" && state >= 0 && state <= 9) {
            // Until the first logo fades in the screen is the full fade: black.
            EXPECT_EQ(picture.count(0, 0, 960, 544, 0x000000, 0), 480 * 272);
        }
        if (name == "boot" && state == 11) {
            // The first logo held: its border colour around its inside.
            EXPECT_TRUE(vwtest::Picture::near(picture.at(40, 40), 0x181010, 12));
            EXPECT_GT(picture.count(320, 112, 640, 432, 0x60A0D0, 12), 1000);
        }
        lastScene = name;
    }
    EXPECT_EQ(lastScene, "game");
}

} // namespace
