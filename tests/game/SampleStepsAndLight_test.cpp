// The protagonist's footsteps and light switch in the sample as it ships,
// through the real game binary in replay mode. From the restart point the
// route walks west over the town's plain ground and the crossroads' gravel,
// dashes on, and walks up to the pond's edge; each stretch starts from
// standing, so the step pacing starts its cycle with it. Then the light
// switch turns the hand light off and on, and off again before the way to
// the old town, where the light made for the protagonist stays off until
// switched on.

#include "game/NewGameSession.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <string>

namespace {

// Default keyboard bindings.
const std::string kDecide = "key=44"; // Z
const std::string kDash = "key=18";   // E
const std::string kLight = "key=48";  // B: the light switch
const std::string kUp = "key=200", kLeft = "key=203", kDown = "key=208";

// Footstep sounds: three recordings of a ground, the first of them. The
// town's plain ground sounds as packed earth does.
constexpr int kEarth = 800, kGravel = 803, kWater = 806;
constexpr int kNoStep = -1;

// What happened between the previous row's frame and this one.
struct Stretch {
    unsigned mark;
    const char* what;
    int steps;  // footsteps started in the stretch
    int ground; // the first sound of the last step's ground, or kNoStep
};

// Walking steps at the 4th, 28th, 52nd and 76th frame of a 94-frame cycle,
// dashing at the 4th, 20th, 36th and 52nd of 62: in the same time a dash
// takes more steps.
constexpr Stretch kStretches[] = {
    {1330, "play begins", 0, kNoStep},
    {1355, "standing", 0, kNoStep},
    {1405, "walking 50 frames west over plain ground", 2, kEarth},
    {1485, "walking 60 frames over the gravel", 3, kGravel},
    {1595, "dashing 100 frames west", 7, kEarth},
    {1715, "walking 110 frames up to the pond", 5, kWater},
};

// The light switch's marks, all standing at the pond, and in the old town.
constexpr unsigned kLightOff = 1730, kLightOn = 1750;
constexpr unsigned kOldTownOff = 2065, kOldTownOn = 2085;

vwtest::ReplayScript stepsSession()
{
    vwtest::ReplayScript s;
    // The title's press, Start, the cut-scene's answer; play from about 1310.
    s.tap(400, kDecide).tap(460, kDecide).tap(800, kDecide);
    s.hold(1360, kLeft).hold(1410);
    s.hold(1420, kLeft).hold(1480);
    s.hold(1490, kLeft + " " + kDash).hold(1590);
    s.hold(1600, kUp).hold(1710);
    s.tap(1720, kLight, 1).tap(1740, kLight, 1).tap(1760, kLight, 1);
    // Off to the way out at the town's west edge (x 0 to 48, y 448 to 576).
    s.hold(1770, kDown + " " + kDash).hold(1825, kLeft + " " + kDash).hold(1980);
    s.tap(2070, kLight, 1);
    for (const Stretch& st : kStretches)
        s.mark(st.mark);
    for (unsigned f : {kLightOff, kLightOn, kOldTownOff, kOldTownOn})
        s.mark(f);
    s.quit(kOldTownOn + 5);
    return s;
}

class SampleStepsAndLight : public vwtest::NewGameSession<SampleStepsAndLight> {
protected:
    static void SetUpTestSuite() { play(stepsSession(), 1200); }
};

// The report's "se" line: effects started so far and the last one.
struct Effects {
    int started = -1, last = -2;
};

Effects effects(const vwtest::ReplayReport& r)
{
    Effects e;
    std::istringstream(r["se"]) >> e.started >> e.last;
    return e;
}

// The hand light's switch, from the report's light line (angle, target,
// on), and whether the light's white is drawn at the player's feet.
struct Light {
    int on = -1;
    bool drawn = false;
};

Light light(const vwtest::Picture& picture, const vwtest::ReplayReport& r)
{
    Light l;
    double angle = 0;
    int target = 0;
    std::istringstream(r["light"]) >> angle >> target >> l.on;
    double px = 0, py = 0, sx = 0, sy = 0;
    std::istringstream(r["player"]) >> px >> py;
    std::istringstream(r["scroll"]) >> sx >> sy;
    const double x = px - sx, y = py - sy;
    l.drawn = picture.count(x - 24, y - 40, x + 24, y + 16, 0xFFFFFF, 25) > 0;
    return l;
}

TEST_F(SampleStepsAndLight, EachGroundSoundsItsStepsAtTheGaitsPace)
{
    Effects before = effects(report(kStretches[0].mark));
    for (const Stretch& st : kStretches) {
        SCOPED_TRACE(st.what);
        const vwtest::ReplayReport r = report(st.mark);
        ASSERT_EQ(r["scene"], "game 2");
        const Effects now = effects(r);
        EXPECT_EQ(now.started - before.started, st.steps) << "at " << r["player"];
        if (st.ground != kNoStep) {
            EXPECT_GE(now.last, st.ground) << "at " << r["player"];
            EXPECT_LE(now.last, st.ground + 2) << "at " << r["player"];
        }
        before = now;
    }
}

TEST_F(SampleStepsAndLight, TheSwitchTurnsTheLightOffAndOnAndTheNextAreaKeepsIt)
{
    const unsigned standing = kStretches[std::size(kStretches) - 1].mark;
    struct Case {
        unsigned frame;
        int on;
        const char* what;
    };
    const Case cases[] = {
        {standing, 1, "on from the start"},
        {kLightOff, 0, "switched off"},
        {kLightOn, 1, "switched on again"},
        {kOldTownOff, 0, "made again in the old town, off as it was left"},
        {kOldTownOn, 1, "switched on in the old town"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vwtest::ReplayReport r = report(c.frame);
        const Light l = light(picture(c.frame), r);
        EXPECT_EQ(l.on, c.on) << r["light"];
        EXPECT_EQ(l.drawn, c.on == 1);
    }
    EXPECT_NE(report(kOldTownOff)["area"].find("oldtown"), std::string::npos) << report(kOldTownOff)["area"];
    EXPECT_EQ(effects(report(kLightOn)).started, effects(report(standing)).started) << "standing, no steps";
}

} // namespace
