// The sample game as it ships, through the real binary: after the new game's
// cut-scene the protagonist's own script plays. Its sprite is drawn where it
// stands, standing and walking; its hand picks up the stone by the pond, opens
// the item ring on the open-item key and throws the chosen stone.

#include "game/NewGameReplay.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Default keyboard bindings.
const std::string kDecide = "key=44"; // Z: Decide and Action
const std::string kUseItem = "key=46"; // C
const std::string kOpenItem = "key=47"; // V
const std::string kDash = "key=18";   // E
const std::string kUp = "key=200", kLeft = "key=203", kRight = "key=205";

// The title's press, Start, the cut-scene's answer; play from about 1310.
constexpr unsigned kStanding = 1340, kWalking = 1380;
constexpr unsigned kFacingStone = 1560, kPicked = 1580, kChosen = 1640, kThrown = 1660;

vwtest::ReplayScript playSession()
{
    vwtest::ReplayScript s;
    s.line("report item 3001");
    s.tap(400, kDecide).tap(460, kDecide).tap(800, kDecide);
    // From the restart point (896, 512) west along the crossroads, dashing,
    // then up to face the stone at (450, 420).
    s.hold(1360, kLeft).hold(1390, kLeft + " " + kDash).hold(1520, kUp).hold(1540);
    s.tap(1565, kDecide);
    s.tap(1590, kRight, 1);
    s.tap(1600, kOpenItem);
    s.tap(1625, kOpenItem);
    s.tap(1650, kUseItem);
    for (unsigned f : {kStanding, kWalking, kFacingStone, kPicked, kChosen, kThrown})
        s.mark(f);
    s.quit(kThrown + 10);
    return s;
}

struct Point {
    double x = 0, y = 0;
};

Point pointOf(const std::string& text)
{
    Point p;
    std::istringstream(text) >> p.x >> p.y;
    return p;
}

class SamplePlay : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_game.run(playSession()); }
    static void TearDownTestSuite() { s_game.drop(); }
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(s_game.expectCleanRun()); }
    static vwtest::ReplayReport report(unsigned frame) { return s_game.report(frame); }

    static vwtest::NewGameReplay s_game;
};

vwtest::NewGameReplay SamplePlay::s_game;

std::string item(const vwtest::ReplayReport& r, int number)
{
    const std::string prefix = std::to_string(number) + " ";
    for (const std::string& l : r.items)
        if (l.rfind(prefix, 0) == 0)
            return l.substr(prefix.size());
    return "?";
}

TEST_F(SamplePlay, TheProtagonistsSpriteIsDrawnWhereItStandsAndWalks)
{
    for (unsigned frame : {kStanding, kWalking}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const vwtest::ReplayReport r = report(frame);
        ASSERT_EQ(r["scene"], "game 2");
        vwtest::Picture picture;
        ASSERT_TRUE(picture.load(vwtest::reportPath(s_game.work(), frame, "ppm")));
        const Point at = pointOf(r["player"]), scroll = pointOf(r["scroll"]);
        const double x = at.x - scroll.x, y = at.y - scroll.y;
        // The sprite's pale body, lit by the hand light, stands out of the
        // dark ground around it: a box about the player's place against the
        // same box a sprite's width to either side.
        const double here = picture.mean(x - 12, y - 20, x + 12, y + 20);
        const double left = picture.mean(x - 112, y - 20, x - 88, y + 20);
        const double right = picture.mean(x + 88, y - 20, x + 112, y + 20);
        EXPECT_GT(here, 2 * left) << r["player"] << " / " << r["scroll"];
        EXPECT_GT(here, 2 * right) << r["player"] << " / " << r["scroll"];
    }
}

TEST_F(SamplePlay, TheHandPicksUpOpensTheRingAndThrows)
{
    EXPECT_EQ(item(report(kFacingStone), 3001), "0") << report(kFacingStone)["player"];
    EXPECT_EQ(item(report(kPicked), 3001), "1");
    EXPECT_EQ(item(report(kChosen), 3001), "1") << "choosing it on the ring spends nothing";
    EXPECT_EQ(report(kChosen)["thrown"].rfind("0", 0), 0u);
    const vwtest::ReplayReport thrown = report(kThrown);
    EXPECT_EQ(item(thrown, 3001), "0");
    EXPECT_EQ(thrown["thrown"].rfind("1 3001", 0), 0u) << thrown["thrown"];
}

} // namespace
