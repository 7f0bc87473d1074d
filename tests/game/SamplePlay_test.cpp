// The sample game as it ships, through the real binary: after the new game's
// cut-scene the protagonist's own script plays. Its sprite is drawn where it
// stands, standing and walking; its hand picks up the stone by the pond, opens
// the item ring on the open-item key and throws the chosen stone. The town's
// things are drawn where they stand: the statue, the signpost, the items lying
// about until one is picked up, and the stone in flight.

#include "game/GameProcess.h"
#include "game/NewGameSession.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SamplePictures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

using vwtest::Point;
using vwtest::pointOf;

class SamplePlay : public vwtest::NewGameSession<SamplePlay> {
protected:
    static void SetUpTestSuite() { play(playSession(), 1200); }
};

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
        const vwtest::Picture shown = picture(frame);
        ASSERT_GT(shown.width, 0);
        const Point at = pointOf(r["player"]), scroll = pointOf(r["scroll"]);
        const double x = at.x - scroll.x, y = at.y - scroll.y;
        // The sprite's pale body, lit by the hand light, stands out of the
        // dark ground around it: a box about the player's place against the
        // same box a sprite's width to either side.
        const double here = shown.mean(x - 12, y - 20, x + 12, y + 20);
        const double left = shown.mean(x - 112, y - 20, x - 88, y + 20);
        const double right = shown.mean(x + 88, y - 20, x + 112, y + 20);
        EXPECT_GT(here, 2 * left) << r["player"] << " / " << r["scroll"];
        EXPECT_GT(here, 2 * right) << r["player"] << " / " << r["scroll"];
    }
}

// Where a map point shows on the logical screen: less the whole scroll, plus
// the camera's offset and shake, seen through the map's zoom about the
// screen's middle (a zoom z shows 2 - z screens' worth).
Point onScreen(const vwtest::ReplayReport& r, double x, double y)
{
    double c[7] = {};
    std::istringstream camera(r["camera"]);
    for (double& v : c)
        camera >> v;
    const double span = 2.0 - c[6];
    return {480.0 + (x - std::trunc(c[0]) + c[2] + c[4] - 480.0) / span,
        272.0 + (y - std::trunc(c[1]) + c[3] + c[5] - 272.0) / span};
}

// A thing of the town's area file ("object KIND NUMBER X Y ...") and the
// picture its animation file gives it.
struct Thing {
    const char* name;
    std::string object;
    std::string file;
    Point at() const
    {
        const std::vector<std::string> w = vwtest::sourceLine(vwtest::sampleSources() / "areas" / "town.txt", object);
        return w.size() < 5 ? Point{} : Point{std::stod(w[3]), std::stod(w[4])};
    }
};

// Pixels of the picture's first colour, in the light's shade, within `half`
// logical pixels of the thing's middle.
int shownAt(const vwtest::Picture& p, const vwtest::ReplayReport& r, const Thing& thing, double half)
{
    const vwtest::AnimationPicture picture = vwtest::animationPicture(thing.file);
    const Point at = thing.at(), s = onScreen(r, at.x, at.y);
    return p.countShades(s.x - half, s.y - half, s.x + half, s.y + half, picture.first);
}

// Facing the stone, the player sees the town's things standing where the area
// puts them (the middle of a framed picture is its inside colour, of a
// checker both colours); a picked item is gone from the ground and the one
// left lies on.
TEST_F(SamplePlay, TheTownsThingsAreDrawnWhereTheyStand)
{
    const Thing statue{"statue", "object 3 4007", "4007"}, signpost{"signpost", "object 3 200", "ch200.pxd"};
    // Placed items show the item icon's picture.
    const Thing stone{"stone", "object 2 3001", "ch6001.pxd"}, charm{"charm", "object 2 3327", "ch6001.pxd"};
    const vwtest::Picture facing = picture(kFacingStone), picked = picture(kPicked);
    const vwtest::ReplayReport atFacing = report(kFacingStone), atPicked = report(kPicked);
    // A box of 8 logical pixels holds about 110 back buffer pixels.
    for (const Thing* thing : {&statue, &signpost}) {
        SCOPED_TRACE(thing->name);
        EXPECT_GT(shownAt(facing, atFacing, *thing, 4.0), 80) << atFacing["camera"];
    }
    for (const Thing* thing : {&stone, &charm}) {
        SCOPED_TRACE(thing->name);
        EXPECT_GT(shownAt(facing, atFacing, *thing, 8.0), 20) << atFacing["camera"];
    }
    EXPECT_EQ(shownAt(picked, atPicked, stone, 8.0), 0) << "the picked stone still lies there";
    EXPECT_GT(shownAt(picked, atPicked, charm, 8.0), 20);

    // The thrown stone (its own picture) where the report says it flies.
    const vwtest::ReplayReport thrown = report(kThrown);
    std::istringstream flight(thrown["thrown"]);
    int on = 0, number = 0;
    Point at;
    flight >> on >> number >> at.x >> at.y;
    ASSERT_EQ(on, 1) << thrown["thrown"];
    const vwtest::Picture inFlight = picture(kThrown);
    const Point s = onScreen(thrown, at.x, at.y);
    EXPECT_GT(inFlight.countShades(s.x - 3, s.y - 3, s.x + 3, s.y + 3, vwtest::animationPicture("3001").first), 30)
        << thrown["thrown"] << " camera " << thrown["camera"];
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
