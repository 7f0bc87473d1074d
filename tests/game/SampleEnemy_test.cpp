// The sample town's play through the real game binary in its replay mode: a
// new game from the first-run notice on, then the player's dash and walk with
// their stamina, the hand light turned by the light keys, and the wanderer:
// its round, not seeing the player behind the sight wall, noticing them in
// the open, the chase with the heartbeat rising, losing them in the shed
// while the heartbeat's pulse rings go out from the hiding place, and the
// touch that kills: the death display shows until the restart, after which
// play goes on elsewhere.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SamplePictures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Default keyboard bindings: Z decides and checks, E dashes, W turns the
// light up; the arrows walk.
const std::string kZ = "key=44";
const std::string kDash = "key=18";
const std::string kLightUp = "key=17";
const std::string kUp = "key=200", kLeft = "key=203", kRight = "key=205", kDown = "key=208";

// The wanderer's sight (its sight table row): 320 pixels, 45 degrees either
// side of its facing; its contact radius and the player's hit radius.
constexpr double kViewRange = 320.0;
constexpr double kViewCone = (180.0 - 45.0) / 180.0;
constexpr double kContactReach = 24.0 + 16.0;

// Frames of the session, on the way through the town.
constexpr unsigned kDashFrom = 1230, kDashTo = 1290;   // dashing right
constexpr unsigned kWalkFrom = 1350, kWalkTo = 1410;   // walking left
constexpr unsigned kLightHeld = 1530, kLightLetGo = 1560;
constexpr unsigned kRound[] = {1500, 1700, 1900};      // the wanderer's three legs
constexpr unsigned kBehindWall[] = {2120, 2140, 2160}; // in range and cone, behind the wall
constexpr unsigned kSeen = 2200, kChased = 2270;
constexpr unsigned kHidden = 2290, kForgotten = 2420, kOut = 2510;
// Hidden, a beat after the first since the player went in.
constexpr unsigned kPulse = 2320;
constexpr unsigned kCaughtFrom = 3000, kCaughtTo = 3120, kAfterDeath = 3250;
// Every tenth frame from the chase's end to the restart elsewhere.
constexpr unsigned kDeathMarksFrom = kCaughtFrom, kDeathMarksTo = kAfterDeath;
constexpr int kSessionDeadlineSeconds = 900;

// Boot without a save file (the first-run notice, the title, a new game, the
// cut-scene's question), then the route, marking what the tests read.
vwtest::ReplayScript townSession()
{
    vwtest::ReplayScript s;
    for (unsigned f = 200; f <= 1150; f += 50)
        s.tap(f, kZ);
    s.hold(1200, kRight + " " + kDash).hold(1320, kLeft).hold(1440);
    s.hold(1500, kLightUp).hold(1540);
    // Down past the wanderer's round while it faces away, then behind the
    // sight wall at (1100, 860)-(1100, 940).
    s.hold(1650, kDown).hold(1910, kRight).hold(1945);
    // Up into its sight (the wall hides the first steps), below the shed at
    // (1000, 744); into the shed and out.
    s.hold(2130, kUp).hold(2198);
    s.tap(2280, kZ);
    s.tap(2500, kZ);
    for (unsigned f : {kDashFrom, kDashTo, kWalkFrom, kWalkTo, kLightHeld, kLightLetGo, kSeen, kChased, kHidden,
             kPulse, kForgotten, kOut, kAfterDeath})
        s.mark(f);
    for (unsigned f : kRound)
        s.mark(f);
    for (unsigned f : kBehindWall)
        s.mark(f);
    for (unsigned f = kDeathMarksFrom; f < kDeathMarksTo; f += 10)
        s.mark(f);
    s.quit(kAfterDeath);
    return s;
}

struct Xy {
    double x = 0, y = 0;
};

struct Enemy {
    Xy at;
    int direction = 0, discovery = -1;
};

// The words of a report line, read as numbers.
std::istringstream words(const vwtest::ReplayReport& r, const char* name) { return std::istringstream(r[name]); }

Xy playerAt(const vwtest::ReplayReport& r)
{
    Xy p;
    words(r, "player") >> p.x >> p.y;
    return p;
}

struct PlayerState {
    int state = -1, direction = 0, refuge = -1, visible = -1;
};

PlayerState playerState(const vwtest::ReplayReport& r)
{
    PlayerState s;
    words(r, "playerstate") >> s.state >> s.direction >> s.refuge >> s.visible;
    return s;
}

int stamina(const vwtest::ReplayReport& r, bool maximum = false)
{
    int value = -1, max = -1;
    words(r, "stamina") >> value >> max;
    return maximum ? max : value;
}

int heartbeat(const vwtest::ReplayReport& r)
{
    int level = -2;
    words(r, "heartbeat") >> level;
    return level;
}

Enemy wanderer(const vwtest::ReplayReport& r)
{
    Enemy e;
    int id = -1, number = 0;
    words(r, "enemy") >> id >> number >> e.at.x >> e.at.y >> e.direction >> e.discovery;
    EXPECT_EQ(number, 100) << r["enemy"];
    return e;
}

double distance(Xy a, Xy b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The player lies within the wanderer's view: in range and inside the cone
// around its facing.
bool inView(const Enemy& e, Xy player)
{
    static const std::map<int, Xy> kFacing = {{2, {0, 1}}, {8, {0, -1}}, {4, {-1, 0}}, {6, {1, 0}},
        {1, {-0.7071, 0.7071}}, {3, {0.7071, 0.7071}}, {7, {-0.7071, -0.7071}}, {9, {0.7071, -0.7071}}};
    const double r = distance(e.at, player);
    const auto facing = kFacing.find(e.direction);
    if (r >= kViewRange || r == 0 || facing == kFacing.end())
        return false;
    return (facing->second.x * (player.x - e.at.x) + facing->second.y * (player.y - e.at.y)) / r > kViewCone;
}

constexpr int kNone = 0, kFound = 1, kLost = 2;
constexpr int kDeath = 3;

// The opening the route's frames were counted on: the protagonist put on the
// crossroads, a text window and a question, then play; a new game's black is
// lifted at once, so the pictures show the town. The sample's own
// cut-scene walks and pans at length and sets a restart point; its checks
// are elsewhere, and the wanderer's round must meet the player as counted.
constexpr const char* kOpeningStandIn = R"(Include("sample_common")
function demo_0010()
  VwGameDataSetFlag(1, sample_flag_minimap_marks)
  sample_put_protagonist(768, 512)
  VwDrawSetFade(0, 0, 0, 0, 0)
  Wait(30)
  local w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 2, VwDrawGetString(110), VwDrawGetString(111))
  Wait(90)
  VwDrawCloseMessage(w)
  Wait(10)
  w = VwDrawPutText(0, 160, VW_TEXT_DISP_Y, 0, -1, 1, VwDrawGetString(112))
  local q = VwDrawPutQuestion(0, 480, 300, 0, 2, VwDrawGetString(200), VwDrawGetString(201))
  sample_answer(q)
  VwDrawCloseMessage(w)
  Wait(10)
end
)";

// The session's run: the sample built and played once, its reports read by
// the checks below (each a behaviour of the town).
struct TownRun {
    vwtest::BuiltSample sample;
    vwtest::ReplayProcess run;

    TownRun()
    {
        sample.buildWithScripts({{"demo_0010", kOpeningStandIn}});
        sample.copyTo(*run.work);
        // No save file: Start begins a new game in the town.
        std::filesystem::remove(*run.work / "savedata" / "savedata.sav");
        run.start(townSession());
    }
    ~TownRun() { sample.drop(); }

    vwtest::ReplayReport at(unsigned frame) const
    {
        vwtest::ReplayReport r;
        EXPECT_TRUE(r.load(vwtest::reportPath(*run.work, frame, "txt"))) << "frame " << frame;
        return r;
    }
    vwtest::Picture picture(unsigned frame) const
    {
        vwtest::Picture p;
        EXPECT_TRUE(p.load(vwtest::reportPath(*run.work, frame, "ppm"))) << "frame " << frame;
        return p;
    }
};

void checkTheSessionPlaysInTheTownAndReportsNothingWrong(const TownRun& town)
{
    EXPECT_FALSE(vwtest::hasSanitizerReport(town.run.game->stderrText())) << town.run.game->stderrText();
    // Their scripts end when the area lets them go.
    for (const char* who : {"(2100) ignored Exit", "(100) ignored Exit", "(230) ignored Exit"})
        EXPECT_EQ(town.run.game->stderrText().find(who), std::string::npos) << town.run.game->stderrText();
    for (unsigned frame : {kDashFrom, kSeen, kOut})
        EXPECT_NE(town.at(frame)["area"].find("town"), std::string::npos) << frame;
}

// The player's table row: dashing 6.0 and walking 3.0 a 30-per-second frame,
// so 3 and 1.5 pixels a game frame; a dash frame costs 2 stamina (its cost
// of 2 in 30-per-second units, spent in pairs), walking wins back 2 a frame.
void checkDashingDrainsStaminaAndWalkingWinsItBack(const TownRun& town)
{
    struct Stretch {
        unsigned from, to;
        double dxPerFrame;
        int staminaPerFrame;
    };
    for (const Stretch& s : {Stretch{kDashFrom, kDashTo, 3.0, -2}, Stretch{kWalkFrom, kWalkTo, -1.5, 2}}) {
        SCOPED_TRACE("frames " + std::to_string(s.from) + " to " + std::to_string(s.to));
        const vwtest::ReplayReport a = town.at(s.from), b = town.at(s.to);
        const double frames = double(s.to - s.from);
        EXPECT_DOUBLE_EQ(playerAt(b).x - playerAt(a).x, s.dxPerFrame * frames);
        EXPECT_DOUBLE_EQ(playerAt(b).y, playerAt(a).y);
        EXPECT_EQ(stamina(b) - stamina(a), s.staminaPerFrame * int(frames));
    }
    // Twice the row's 720.
    EXPECT_EQ(stamina(town.at(kWalkFrom), true), 1440);
    EXPECT_LT(stamina(town.at(kWalkFrom)), 1440) << "the dash left the stamina short of its maximum";
}

// Facing left (90 degrees), the light key for up aims the light up (180),
// as far as it turns from the facing (60 degrees); let go, it follows the
// facing again.
void checkTheLightKeysAimTheHandLight(const TownRun& town)
{
    double angle = -1;
    int target = 0, on = -1;
    const vwtest::ReplayReport held = town.at(kLightHeld);
    ASSERT_EQ(playerState(held).direction, 4);
    words(held, "light") >> angle >> target >> on;
    EXPECT_EQ(target, 180);
    EXPECT_EQ(on, 1);
    EXPECT_GT(angle, 140.0);
    EXPECT_LE(angle, 150.0);
    words(town.at(kLightLetGo), "light") >> angle >> target;
    EXPECT_EQ(target, -1);
    EXPECT_NEAR(angle, 90.0, 0.01);
}

// Its round: the three legs between its wander points, each with its own
// facing, walked without noticing anyone.
void checkTheWandererWalksItsRound(const TownRun& town)
{
    const int facings[] = {4, 9, 3};
    for (size_t i = 0; i < std::size(kRound); ++i) {
        SCOPED_TRACE("frame " + std::to_string(kRound[i]));
        const Enemy e = wanderer(town.at(kRound[i]));
        EXPECT_EQ(e.direction, facings[i]);
        EXPECT_EQ(e.discovery, kNone);
        EXPECT_GE(e.at.x, 1200.0);
        EXPECT_LE(e.at.x, 1400.0);
        EXPECT_GE(e.at.y, 800.0);
        EXPECT_LE(e.at.y, 900.0);
    }
    EXPECT_NE(wanderer(town.at(kRound[0])).at.x, wanderer(town.at(kRound[1])).at.x);
}

// Behind the sight wall the player stands and then walks within the
// wanderer's range and cone and goes unnoticed; a few steps on, out in the
// open, it has them.
void checkTheWandererNoticesThePlayerInSightButNotBehindTheSightWall(const TownRun& town)
{
    for (unsigned frame : kBehindWall) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const vwtest::ReplayReport r = town.at(frame);
        const Enemy e = wanderer(r);
        ASSERT_TRUE(inView(e, playerAt(r))) << r["enemy"] << " / " << r["player"];
        EXPECT_LT(playerAt(r).x, 1100.0);
        EXPECT_GT(e.at.x, 1100.0);
        EXPECT_EQ(e.discovery, kNone);
    }
    const vwtest::ReplayReport seen = town.at(kSeen);
    EXPECT_DOUBLE_EQ(playerAt(seen).y, 800.0);
    EXPECT_EQ(wanderer(seen).discovery, kFound);
}

// The chase: the wanderer closes in and the heartbeat climbs to its top.
void checkTheChaseRaisesTheHeartbeat(const TownRun& town)
{
    const vwtest::ReplayReport seen = town.at(kSeen), chased = town.at(kChased);
    EXPECT_EQ(wanderer(chased).discovery, kFound);
    EXPECT_LT(distance(wanderer(chased).at, playerAt(chased)), distance(wanderer(seen).at, playerAt(seen)));
    EXPECT_GE(heartbeat(seen), 1);
    EXPECT_LT(heartbeat(seen), 3);
    EXPECT_EQ(heartbeat(chased), 3);
}

// In the shed the player is out of sight and reach: the chase is lost, then
// forgotten, the wanderer goes back to its round and the player lives; the
// next press lets them out where they were.
void checkHidingInTheShedLosesThePlayer(const TownRun& town)
{
    const vwtest::ReplayReport hidden = town.at(kHidden), forgotten = town.at(kForgotten), out = town.at(kOut);
    EXPECT_EQ(playerState(hidden).refuge, 2);
    EXPECT_EQ(playerState(hidden).visible, 0);
    EXPECT_EQ(wanderer(hidden).discovery, kLost);
    EXPECT_EQ(wanderer(forgotten).discovery, kNone);
    EXPECT_GT(distance(wanderer(forgotten).at, playerAt(forgotten)), distance(wanderer(hidden).at, playerAt(hidden)));
    for (const vwtest::ReplayReport* r : {&hidden, &forgotten, &out})
        EXPECT_EQ(playerState(*r).state, 2);
    EXPECT_EQ(playerState(out).refuge, 0);
    EXPECT_EQ(playerState(out).visible, 1);
    EXPECT_DOUBLE_EQ(playerAt(out).x, playerAt(hidden).x);
    EXPECT_DOUBLE_EQ(playerAt(out).y, playerAt(hidden).y);
}

// While the player hides with the wanderer near, each beat sends a pulse ring
// out from the screen's middle: the pulse animation's picture, its frame
// about the middle; out of the shed there is none.
void checkThePulseRingsBeatWhileThePlayerHides(const TownRun& town)
{
    const vwtest::AnimationPicture ring = vwtest::animationPicture("ch6100.pxd");
    ASSERT_GT(ring.width, 0);
    const double half = ring.width / 2.0 - ring.cell / 2.0;
    const double sides[4][2] = {{480 - half, 272}, {480 + half, 272}, {480, 272 - half}, {480, 272 + half}};
    const vwtest::ReplayReport hidden = town.at(kPulse);
    ASSERT_EQ(playerState(hidden).refuge, 2);
    ASSERT_GT(heartbeat(hidden), 0);
    const vwtest::Picture beat = town.picture(kPulse), out = town.picture(kOut);
    for (const auto& at : sides) {
        EXPECT_TRUE(vwtest::Picture::near(beat.at(at[0], at[1]), ring.second, 8)) << at[0] << "," << at[1];
        EXPECT_FALSE(vwtest::Picture::near(out.at(at[0], at[1]), ring.second, 24)) << at[0] << "," << at[1];
    }
}

// Out in the open again it is seen, chased and caught: the player dies the
// frame the wanderer comes within its reach, and play goes on elsewhere.
void checkTheWanderersTouchKills(const TownRun& town)
{
    unsigned died = 0;
    for (unsigned frame = kCaughtFrom; frame <= kCaughtTo && !died; frame += 10) {
        const vwtest::ReplayReport r = town.at(frame);
        const Enemy e = wanderer(r);
        const double d = distance(e.at, playerAt(r));
        if (playerState(r).state == kDeath) {
            died = frame;
            EXPECT_LT(d, kContactReach) << r["enemy"] << " / " << r["player"];
        } else {
            EXPECT_EQ(playerState(r).state, 2);
            EXPECT_EQ(e.discovery, kFound) << frame;
            EXPECT_GE(d, kContactReach) << frame;
        }
    }
    ASSERT_NE(died, 0u) << "the wanderer never caught the player";
    const vwtest::ReplayReport after = town.at(kAfterDeath);
    EXPECT_EQ(after["area"].find("town"), std::string::npos) << after["area"];
    EXPECT_EQ(playerState(after).state, 2);
}

// The death display (the death type's animation, 10 + 1 for the wanderer's
// touch): its border round the screen on every frame the player lies dead,
// the middle clear, none before or after. The restart waits for it: the
// death lasts the display's hold on its first frame (a third of a second
// for type 1) and its animation, where without it the hold alone would.
void checkTheDeathDisplayShowsUntilTheRestart(const TownRun& town)
{
    const vwtest::AnimationPicture display = vwtest::animationPicture("ch6070.pxd");
    const vwtest::AnimationLine death = vwtest::animationLine("ch6070.pxd", 11);
    ASSERT_GT(display.width, 0);
    ASSERT_TRUE(death.once) << "a looping display would never let the restart come";
    constexpr int kHoldFrames = 60 / 3;
    const double left = 480 - display.width / 2.0, top = 272 - display.height / 2.0, band = display.cell / 2.0;
    const double border[4][2] = {{left + band, 272}, {left + display.width - band, 272}, {480, top + band},
        {480, top + display.height - band}};
    unsigned firstDead = 0, lastDead = 0;
    for (unsigned frame = kDeathMarksFrom; frame < kDeathMarksTo; frame += 10) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const vwtest::ReplayReport r = town.at(frame);
        const vwtest::Picture p = town.picture(frame);
        const bool dead = !r["playerstate"].empty() && playerState(r).state == kDeath;
        // The kill's own frame is still drawn as play.
        if (dead && firstDead == 0) {
            firstDead = frame;
            continue;
        }
        if (dead)
            lastDead = frame;
        for (const auto& at : border)
            EXPECT_EQ(vwtest::Picture::near(p.at(at[0], at[1]), display.second, 8), dead) << r["playerstate"];
        EXPECT_FALSE(vwtest::Picture::near(p.at(480, 272), display.second, 24));
    }
    ASSERT_NE(firstDead, 0u) << "the player never died";
    EXPECT_GE(lastDead + 10 - firstDead, unsigned(kHoldFrames + death.frames));
    EXPECT_EQ(town.at(kAfterDeath)["area"].find("town"), std::string::npos);
}

// One session for every check: the game is played once.
TEST(SampleEnemy, TheTownPlaysFromTheDashToTheWanderersTouch)
{
    const TownRun town;
    ASSERT_TRUE(town.run.game->started());
    // A long session under the sanitizers on a busy machine: a generous
    // deadline, there only against a hang.
    ASSERT_EQ(town.run.game->exitStatus(kSessionDeadlineSeconds), 0) << town.run.game->stderrText();
    {
        SCOPED_TRACE("TheSessionPlaysInTheTownAndReportsNothingWrong");
        checkTheSessionPlaysInTheTownAndReportsNothingWrong(town);
    }
    {
        SCOPED_TRACE("DashingDrainsStaminaAndWalkingWinsItBack");
        checkDashingDrainsStaminaAndWalkingWinsItBack(town);
    }
    {
        SCOPED_TRACE("TheLightKeysAimTheHandLight");
        checkTheLightKeysAimTheHandLight(town);
    }
    {
        SCOPED_TRACE("TheWandererWalksItsRound");
        checkTheWandererWalksItsRound(town);
    }
    {
        SCOPED_TRACE("TheWandererNoticesThePlayerInSightButNotBehindTheSightWall");
        checkTheWandererNoticesThePlayerInSightButNotBehindTheSightWall(town);
    }
    {
        SCOPED_TRACE("TheChaseRaisesTheHeartbeat");
        checkTheChaseRaisesTheHeartbeat(town);
    }
    {
        SCOPED_TRACE("HidingInTheShedLosesThePlayer");
        checkHidingInTheShedLosesThePlayer(town);
    }
    {
        SCOPED_TRACE("ThePulseRingsBeatWhileThePlayerHides");
        checkThePulseRingsBeatWhileThePlayerHides(town);
    }
    {
        SCOPED_TRACE("TheWanderersTouchKills");
        checkTheWanderersTouchKills(town);
    }
    {
        SCOPED_TRACE("TheDeathDisplayShowsUntilTheRestart");
        checkTheDeathDisplayShowsUntilTheRestart(town);
    }
}

} // namespace
