// The real game binary in its replay mode on the sample data, over the route
// of a whole play session (ReplayRoute.h): a new game from the first boot
// through the cut-scene, the wanderer's chase and kill, the restart, the
// stone, the statue's save and the quit through the pause menu; then a
// continue of the save that run wrote. Each route runs with keys and with pad
// and mouse, each of those twice in fresh processes. Every run twice gives
// the same state at every marked frame; both schemes reach the same places;
// each marked frame shows what its report predicts: a full fade is the fade
// colour everywhere but under the message windows' glyphs, the glyphs lie
// where the windows put them, the player's sprite lies where the position,
// the scroll and the camera put it and nowhere else, the unlit shrine shows
// its darkness; each step of the play does what it should by the reports;
// the statue's save is the image built from the state the game reported; a
// continue runs on that save. One test looks at all of it: the eight runs
// are what costs, and each test runs in a process of its own.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayRoute.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SamplePictures.h"
#include "game/SaveImage.h"
#include "game/ShrineDarkness.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using vwtest::Press;
using vwtest::ReplayScheme;
using vwtest::Route;

// The player group of the sample's protagonist, which a save keeps.
constexpr std::uint32_t kPlayerGroup = 2;

const std::vector<std::string> kReports = {"report flag 10300", "report item 3001", "report item 3002"};

// The protagonist's picture (sample/animations.txt, 2100): a 48 x 64 frame
// around its inside colour, turned about its middle, which stands on the
// character's position.
constexpr int kSpriteWidth = 48, kSpriteHeight = 64, kSpriteBorder = 6;
constexpr int kSpriteInside[3] = {0xC8, 0xD0, 0xE0};
// Its motions move it up by as much as this and back (standing 2, walking 4,
// dashing 6).
constexpr double kMotionLift = 6.0;

// The options screen's top page from the pause menu in English, its cursor,
// and where the cursor stands on the first row.
constexpr int kOptionsTopFromPause = 711, kOptionsCursor = 1000;
constexpr double kFirstRowCursor[2] = {347, 177};
// The item list browsed in English: its page frame, its title, the key
// items' tab, its cursor on the first cell, and the row of button icons
// the screen draws from y 487.
constexpr int kItemsFrame = 1101, kItemsTitle = 101, kItemsTab = 1111, kItemsCursor = 700;
constexpr double kFirstItemCell[2] = {70, 82};
constexpr double kButtonIconsTop = 487;
// The options' top page draws its guides' icons from y 507.
constexpr double kOptionsIconsTop = 507;
// The diary's first page read in English.
constexpr int kDiaryFirstPage = 1015;

struct Numbers {
    std::vector<double> v;
    explicit Numbers(const std::string& text)
    {
        std::istringstream in(text);
        for (std::string w; in >> w;)
            v.push_back(std::strtod(w.c_str(), nullptr));
    }
    double operator[](size_t i) const { return i < v.size() ? v[i] : 0.0; }
};

struct Mark {
    vwtest::ReplayReport report;
    vwtest::Picture picture;
    std::string sceneName() const { return report["scene"].substr(0, report["scene"].find(' ')); }
    int sceneState() const { return int(Numbers(report["scene"].substr(report["scene"].find(' ') + 1))[0]); }
    // The fade's colour word: red in the low byte, alpha in the high one.
    unsigned fade() const { return unsigned(std::stoul(report["fade"].substr(0, 8), nullptr, 16)); }
};

struct GameRunMarks {
    std::unique_ptr<vwtest::ReplayProcess> process = std::make_unique<vwtest::ReplayProcess>();
    // The marks the run reached (not those after the game ended).
    std::map<unsigned, Mark> marks;
    int status = -1;
    // The save file the run started on, empty without one.
    std::string startSave;
    fs::path save() const { return *process->work / "savedata" / "savedata.sav"; }
};

class Replay : public ::testing::Test {
protected:
    struct Case {
        const char* name;
        Route route;
        ReplayScheme scheme;
        bool continues;
        GameRunMarks runs[2];
    };

    static void SetUpTestSuite()
    {
        s_sample.build();
        s_cases = new std::vector<Case>();
        for (auto [name, route, continues] : {std::tuple{"new game", vwtest::newGameRoute(), false},
                 std::tuple{"continue", vwtest::continueRoute(), true}})
            for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse})
                s_cases->push_back(Case{name, route, scheme, continues, {}});
        // The new games side by side, each in a fresh process and folder of
        // its own, from no save; then the continues side by side, each on a
        // copy of the save its scheme's first new game wrote.
        for (bool continues : {false, true}) {
            for (Case& c : *s_cases)
                if (c.continues == continues)
                    for (GameRunMarks& run : c.runs)
                        start(c, run);
            for (Case& c : *s_cases)
                if (c.continues == continues)
                    for (GameRunMarks& run : c.runs)
                        finish(c, run);
        }
    }
    static void start(const Case& c, GameRunMarks& run)
    {
        s_sample.copyTo(*run.process->work);
        fs::remove(run.save());
        if (c.continues) {
            const fs::path written = caseOf("new game", c.scheme).runs[0].save();
            if (fs::exists(written)) {
                fs::copy_file(written, run.save());
                run.startSave = vwtest::readFileBytes(run.save());
            }
        }
        run.process->start(vwtest::sessionOf(c.route, c.scheme, kReports));
    }
    static void finish(const Case& c, GameRunMarks& run)
    {
        run.status = run.process->game->exitStatus(1200);
        for (const vwtest::RouteMark& m : c.route.marks) {
            if (m.ended)
                continue;
            Mark& mark = run.marks[m.frame];
            mark.report.load(vwtest::reportPath(*run.process->work, m.frame, "txt"));
            mark.picture.load(vwtest::reportPath(*run.process->work, m.frame, "ppm"));
        }
    }
    static void TearDownTestSuite()
    {
        delete s_cases;
        s_cases = nullptr;
        s_sample.drop();
    }

    static std::string what(const Case& c)
    {
        return std::string(c.name) + (c.scheme == ReplayScheme::Keys ? " with keys" : " with pad and mouse");
    }
    static const Case& caseOf(const char* name, ReplayScheme scheme)
    {
        for (const Case& c : *s_cases)
            if (c.scheme == scheme && std::string(c.name) == name)
                return c;
        throw std::runtime_error("no such case");
    }
    // The first run's mark of the route that catches `moment`.
    static const Mark& at(const Case& c, const std::string& moment)
    {
        for (const vwtest::RouteMark& m : c.route.marks)
            if (m.moment == moment)
                return c.runs[0].marks.at(m.frame);
        throw std::runtime_error("no mark catches " + moment);
    }

    // The checks, each over every run (one set of runs serves them all).
    static void eachRunTwiceGivesTheSameStateAtEveryMark();
    static void keysAndPadWithMouseReachTheSamePlaces();
    static void everyMarkShowsWhatItsReportPredicts();
    static void theUnlitShrineShowsItsDarkness();
    static void theWandererNoticesChasesAndKillsAndThePlayerRestarts();
    static void theStoneIsPickedUpReadiedAndThrown();
    static void theStatueSavesWhatTheGameReported();
    static void theGameQuitsThroughThePauseMenu();
    static void aContinueRunsOnTheSaveImageBuiltFromTheBlocks();
    static void aContinueReachesTheOldTownAndComesBack();
    static void aContinueRunsTheTownsCutSceneInItsRegion();
    static void aContinueOpensAndLeavesEachPauseScreen();
    static void aContinueMarksTheOldTownsMinimapCells();

    static vwtest::BuiltSample s_sample;
    static std::vector<Case>* s_cases;
};

vwtest::BuiltSample Replay::s_sample;
std::vector<Replay::Case>* Replay::s_cases = nullptr;

void Replay::eachRunTwiceGivesTheSameStateAtEveryMark()
{
    for (const Case& c : *s_cases) {
        SCOPED_TRACE(what(c));
        for (const GameRunMarks& run : c.runs) {
            const vwtest::GameProcess& game = *run.process->game;
            EXPECT_EQ(run.status, 0) << game.stderrText();
            EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();
            EXPECT_EQ(game.stderrText().find("loads still pending"), std::string::npos);
        }
        for (const vwtest::RouteMark& m : c.route.marks) {
            SCOPED_TRACE("frame " + std::to_string(m.frame));
            if (m.ended) {
                // Ended by the game's own menus, before the session's quit row.
                EXPECT_LT(m.frame, c.route.quit);
                for (const GameRunMarks& run : c.runs)
                    EXPECT_FALSE(fs::exists(vwtest::reportPath(*run.process->work, m.frame, "txt")));
                continue;
            }
            const Mark& a = c.runs[0].marks.at(m.frame);
            const Mark& b = c.runs[1].marks.at(m.frame);
            ASSERT_FALSE(a.report["hash"].empty());
            EXPECT_EQ(a.report["frame"], std::to_string(m.frame));
            EXPECT_EQ(a.report["hash"], b.report["hash"]);
            EXPECT_EQ(a.report.lines, b.report.lines);
            ASSERT_GT(a.picture.width, 0);
            EXPECT_TRUE(a.picture.rgb == b.picture.rgb);
        }
    }
}

// Keys and pad with mouse reach the same places on the same frames. A held
// stick reads full from its first frame, so walks end on the same pixel;
// the mouse's answer to the cut-scene's question comes eight frames after
// the key's, so the wanderer walks its round that much behind and catches
// the player a frame or so later (a dash step, 3 pixels, further on): the
// places agree within 16 pixels.
void Replay::keysAndPadWithMouseReachTheSamePlaces()
{
    constexpr double kStickTolerance = 16.0;
    for (const char* name : {"new game", "continue"}) {
        const Case& keys = caseOf(name, ReplayScheme::Keys);
        const Case& pad = caseOf(name, ReplayScheme::PadAndMouse);
        for (const vwtest::RouteMark& m : keys.route.marks) {
            if (m.ended)
                continue;
            SCOPED_TRACE(std::string(name) + ", frame " + std::to_string(m.frame));
            for (const Case* c : {&keys, &pad}) {
                const Mark& mark = c->runs[0].marks.at(m.frame);
                EXPECT_EQ(mark.sceneName(), m.scene) << what(*c);
                EXPECT_NE(mark.report["area"].find(m.area), std::string::npos) << what(*c) << ": " << mark.report["area"];
                if (m.cutScene != vwtest::CutScene::Any) {
                    EXPECT_EQ(mark.report["demo"] == vwtest::kDemoRunning, m.cutScene == vwtest::CutScene::Running)
                        << what(*c) << ": demo " << mark.report["demo"];
                }
            }
            const Mark& a = keys.runs[0].marks.at(m.frame);
            const Mark& b = pad.runs[0].marks.at(m.frame);
            EXPECT_EQ(a.report["scene"], b.report["scene"]);
            EXPECT_EQ(a.report.flags, b.report.flags);
            EXPECT_EQ(a.report.items, b.report.items);
            EXPECT_EQ(a.report["player"].empty(), b.report["player"].empty());
            const Numbers pa(a.report["player"]), pb(b.report["player"]);
            EXPECT_LE(std::hypot(pa[0] - pb[0], pa[1] - pb[1]), kStickTolerance)
                << a.report["player"] << " / " << b.report["player"];
        }
    }
}

// The logical point of a back buffer pixel.
struct Logical {
    double x, y;
};
Logical logicalOf(const vwtest::Picture& p, int px, int py)
{
    return {(px + 0.5) * 960.0 / p.width, (py + 0.5) * 544.0 / p.height};
}

struct Box {
    double x0, y0, x1, y1;
    bool holds(Logical l, double margin = 0.0) const
    {
        return l.x >= x0 - margin && l.x < x1 + margin && l.y >= y0 - margin && l.y < y1 + margin;
    }
};

struct Found {
    int in = 0, out = 0;
    // The logical rectangle of the pixel centres found inside.
    Box within{1e9, 1e9, -1e9, -1e9};
};

// The picture's pixels that pass `test`, inside the box and outside it;
// those outside it but in `spared` (another thing's place) are not counted.
template <class Test>
Found findInAndOut(const vwtest::Picture& p, const Box& box, double margin, Test&& test, const Box& spared = {0, 0, 0, 0})
{
    Found f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
            if (!test(px))
                continue;
            const Logical l = logicalOf(p, x, y);
            if (!box.holds(l, margin)) {
                f.out += spared.holds(l, margin) ? 0 : 1;
                continue;
            }
            ++f.in;
            f.within = {std::min(f.within.x0, l.x), std::min(f.within.y0, l.y), std::max(f.within.x1, l.x),
                std::max(f.within.y1, l.y)};
        }
    return f;
}

// A shade of the protagonist's inside colour (the town's light dims it).
bool protagonistShade(const unsigned char* px)
{
    const double k = px[2] / double(kSpriteInside[2]);
    return k >= 0.25 && std::abs(px[0] - kSpriteInside[0] * k) <= 6.0 && std::abs(px[1] - kSpriteInside[1] * k) <= 6.0;
}

// Where the report puts the protagonist's inside on the logical screen: the
// position less the whole scroll plus the camera's offset and shake, the
// picture's middle there, all seen through the map's zoom about the screen's
// middle (a zoom z shows 2 - z screens' worth).
Box predictedSprite(const Mark& mark)
{
    const Numbers player(mark.report["player"]), camera(mark.report["camera"]);
    const double sx = player[0] - std::trunc(camera[0]) + camera[2] + camera[4];
    const double sy = player[1] + std::stod(mark.report["height"]) - std::trunc(camera[1]) + camera[3] + camera[5];
    const double span = 2.0 - camera[6];
    auto toScreenX = [&](double x) { return 480.0 + (x - 480.0) / span; };
    auto toScreenY = [&](double y) { return 272.0 + (y - 272.0) / span; };
    const double inner = kSpriteBorder;
    return {toScreenX(sx - kSpriteWidth / 2.0 + inner), toScreenY(sy - kSpriteHeight / 2.0 + inner),
        toScreenX(sx + kSpriteWidth / 2.0 - inner), toScreenY(sy + kSpriteHeight / 2.0 - inner)};
}

void Replay::everyMarkShowsWhatItsReportPredicts()
{
    bool sawFullFade = false, sawGlyphs = false, sawSprite = false;
    for (const Case& c : *s_cases) {
        for (const auto& [frame, mark] : c.runs[0].marks) {
            SCOPED_TRACE(what(c) + ", frame " + std::to_string(frame));
            const vwtest::Picture& p = mark.picture;
            ASSERT_GT(p.width, 0);
            const std::string scene = mark.sceneName();
            const int state = mark.sceneState();
            const Numbers glyphs(mark.report["glyphs"]);
            const Box glyphBox{glyphs[1], glyphs[2], glyphs[3], glyphs[4]};
            // Glyphs are drawn white; nothing else in the town comes near it.
            auto white = [](const unsigned char* px) { return px[0] > 0xF0 && px[1] > 0xF0 && px[2] > 0xF0; };

            if (scene == "boot" && state >= 0 && state <= 9 && state != 6) {
                // Before the first logo, and with no notice up, the screen is black.
                EXPECT_EQ(p.count(0, 0, 960, 544, 0x000000, 0), 480 * 272);
            }
            if (scene == "boot" && state == 11) {
                // The first logo held: its border colour around its inside.
                EXPECT_TRUE(vwtest::Picture::near(p.at(40, 40), 0x181010, 12));
                EXPECT_GT(p.count(320, 112, 640, 432, 0x60A0D0, 12), 1000);
            }
            // A menu screen covers the play screen and draws its own text;
            // the route's checks of the menus look at those pictures.
            if (scene != "game" || mark.report["menu"] != "-")
                continue;
            const unsigned fade = mark.fade();
            if (fade >> 24 == 0xFF) {
                // A full fade is its colour everywhere the windows' glyphs are not.
                sawFullFade = true;
                const int rgb[3] = {int(fade & 0xFF), int(fade >> 8 & 0xFF), int(fade >> 16 & 0xFF)};
                const Box none{0, 0, 0, 0};
                const Box& spared = glyphs[0] > 0 ? glyphBox : none;
                const Found off = findInAndOut(p, spared, 2.0, [&](const unsigned char* px) {
                    return std::abs(px[0] - rgb[0]) > 1 || std::abs(px[1] - rgb[1]) > 1 || std::abs(px[2] - rgb[2]) > 1;
                });
                EXPECT_EQ(off.out, 0) << "pixels off the fade colour " << mark.report["fade"];
            }
            // In play (a menu draws its texts in its own colours).
            const bool inPlay = mark.report["menu"] == "-";
            const bool playerShown = !mark.report["player"].empty() && fade >> 24 == 0;
            if (glyphs[0] > 0 && inPlay) {
                // The windows' glyphs: white pixels, all of them where the
                // glyphs went but for the protagonist's own white mark (the
                // hand light's square, added over its middle, saturates).
                sawGlyphs = true;
                const Box player = playerShown ? predictedSprite(mark) : Box{0, 0, 0, 0};
                const Found lit = findInAndOut(p, glyphBox, 2.0, white, player);
                EXPECT_GT(lit.in, int(glyphs[0]) * 4) << mark.report["glyphs"];
                EXPECT_EQ(lit.out, 0) << mark.report["glyphs"];
            }
            // Standing, walking or dashing (a death plays a picture of its own).
            const bool playing = Numbers(mark.report["playerstate"])[0] == 2.0;
            if (playerShown && playing && inPlay && glyphs[0] == 0) {
                // The protagonist's inside where the report puts it, and nowhere else.
                sawSprite = true;
                const Box sprite = predictedSprite(mark);
                const std::string where = mark.report["player"] + " camera " + mark.report["camera"];
                // Upwards a motion lifts the picture a little.
                const double lift = kMotionLift / (2.0 - Numbers(mark.report["camera"])[6]);
                const Box reach{sprite.x0, sprite.y0 - lift, sprite.x1, sprite.y1};
                const Found shown = findInAndOut(p, reach, 3.0, protagonistShade);
                const double area = (sprite.x1 - sprite.x0) * (sprite.y1 - sprite.y0) * p.width / 960.0 * p.height / 544.0;
                EXPECT_GT(shown.in, area / 2) << where;
                EXPECT_EQ(shown.out, 0) << where;
                // Within a pixel of the prediction: the pixel centres lie half
                // a back buffer pixel inside and the filter may blend one more
                // into the inside's colour at each edge.
                const double half = 0.5 * 960.0 / p.width, blend = 960.0 / p.width;
                EXPECT_NEAR(shown.within.x0, sprite.x0 + half, 1.0 + blend) << where;
                EXPECT_NEAR(shown.within.x1, sprite.x1 - half, 1.0 + blend) << where;
                EXPECT_GE(shown.within.y0, sprite.y0 + half - lift - 1.0 - blend) << where;
                EXPECT_LE(shown.within.y0, sprite.y0 + half + 1.0 + blend) << where;
                EXPECT_GE(shown.within.y1, sprite.y1 - half - lift - 1.0 - blend) << where;
                EXPECT_LE(shown.within.y1, sprite.y1 - half + 1.0 + blend) << where;
            }
        }
    }
    // Each check met a frame it applies to.
    EXPECT_TRUE(sawFullFade);
    EXPECT_TRUE(sawGlyphs);
    EXPECT_TRUE(sawSprite);
}

// The shrine's darkness in the back buffer: the same view of the unlit
// ground there with the camera on it, before and after the cut-scene laid
// the darkness over it.
void Replay::theUnlitShrineShowsItsDarkness()
{
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("new game", scheme);
        SCOPED_TRACE(what(c));
        const Mark& before = at(c, "at the shrine");
        const Mark& dark = at(c, "the shrine dark");
        for (const Mark* m : {&before, &dark})
            ASSERT_EQ(m->report["scroll"], "672.000 112.000") << "the camera on the shrine";
        vwtest::expectTheShrineDarkened(before.picture, dark.picture);
    }
}

using vwtest::Point;
Point playerOf(const Mark& m) { return vwtest::pointOf(m.report["player"]); }
double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
int playerStateOf(const Mark& m) { return int(Numbers(m.report["playerstate"])[0]); }
int facingOf(const Mark& m) { return int(Numbers(m.report["playerstate"])[1]); }

// The "enemy" line: id, number, x, y, facing, discovery state.
struct Enemy {
    Point at;
    int facing = 0, discovery = -1;
};
Enemy wandererOf(const Mark& m)
{
    const Numbers e(m.report["enemy"]);
    EXPECT_EQ(e[1], 100.0) << m.report["enemy"];
    return {{e[2], e[3]}, int(e[4]), int(e[5])};
}

// The "thrown" line: the count, then number, x and y of each.
struct Thrown {
    int count = -1, number = 0;
    Point at;
};
Thrown thrownOf(const Mark& m)
{
    const Numbers t(m.report["thrown"]);
    return {int(t[0]), int(t[1]), {t[2], t[3]}};
}

std::string countOf(const Mark& m, int item) { return m.report.item(item); }

// The wanderer walks its round while the player comes; it notices them
// ahead of it in its sight, chases with the heartbeat rising to the top and
// kills at its touch; the player starts over on the restart point the
// cut-scene set, the death counted.
void Replay::theWandererNoticesChasesAndKillsAndThePlayerRestarts()
{
    constexpr int kNone = 0, kFound = 1, kActive = 2, kDeath = 3, kWest = 4;
    // Its sight's range, its contact radius with the player's hit radius.
    constexpr double kViewRange = 320.0, kContactReach = 24.0 + 16.0;
    constexpr int kDeathCounter = 9;
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("new game", scheme);
        SCOPED_TRACE(what(c));
        const Mark& toward = at(c, "toward the wanderer");
        const Mark& noticed = at(c, "noticed");
        const Mark& chased = at(c, "chased");
        const Mark& caught = at(c, "caught");
        const Mark& restarted = at(c, "restarted");
        const auto heartbeat = [](const Mark& m) { return int(Numbers(m.report["heartbeat"])[0]); };
        const auto apart = [](const Mark& m) { return distance(wandererOf(m).at, playerOf(m)); };

        EXPECT_EQ(wandererOf(toward).discovery, kNone) << toward.report["enemy"];
        EXPECT_EQ(heartbeat(toward), 1);
        // Ahead of it: it faces west, the player west of it within its range.
        const Enemy seeing = wandererOf(noticed);
        EXPECT_EQ(seeing.discovery, kFound) << noticed.report["enemy"];
        EXPECT_EQ(seeing.facing, kWest);
        EXPECT_LT(playerOf(noticed).x, seeing.at.x);
        EXPECT_LT(apart(noticed), kViewRange);
        EXPECT_EQ(heartbeat(noticed), 2);
        EXPECT_EQ(wandererOf(chased).discovery, kFound);
        EXPECT_LT(apart(chased), apart(noticed));
        EXPECT_EQ(heartbeat(chased), 3);
        for (const Mark* m : {&toward, &noticed, &chased})
            EXPECT_EQ(playerStateOf(*m), kActive) << m->report["frame"];

        EXPECT_EQ(playerStateOf(caught), kDeath);
        EXPECT_LT(apart(caught), kContactReach) << caught.report["enemy"] << " / " << caught.report["player"];
        EXPECT_EQ(Numbers(caught.report["achievementcounters"])[kDeathCounter], 0.0);

        EXPECT_EQ(restarted.report["player"], "896.000 512.000 0.000");
        EXPECT_EQ(playerStateOf(restarted), kActive);
        EXPECT_EQ(restarted.report["restart"], "896.000 512.000 town");
        EXPECT_EQ(Numbers(restarted.report["achievementcounters"])[kDeathCounter], 1.0);
    }
}

// The stone by the pond, faced from below within reach, is picked up (its
// count 0 -> 1); readied on the ring it is still 1 and nothing flies;
// thrown, the count is 0 and the stone flies east from the player, lands
// its throw distance on, lies there and is gone.
void Replay::theStoneIsPickedUpReadiedAndThrown()
{
    constexpr int kStone = 3001, kUp = 8, kEast = 6;
    constexpr double kReach = 80.0, kThrowDistance = 160.0;
    const Point lying{450.0, 420.0};
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("new game", scheme);
        SCOPED_TRACE(what(c));
        const Mark& facing = at(c, "facing the stone");
        const Mark& picked = at(c, "picked up");
        const Mark& readied = at(c, "readied");
        const Mark& thrown = at(c, "thrown");
        const Mark& landed = at(c, "landed");
        const Mark& lies = at(c, "lying");
        const Mark& gone = at(c, "gone");

        EXPECT_EQ(countOf(facing, kStone), "0");
        EXPECT_EQ(facingOf(facing), kUp);
        EXPECT_LE(distance(playerOf(facing), lying), kReach) << facing.report["player"];
        EXPECT_EQ(countOf(picked, kStone), "1");
        EXPECT_EQ(countOf(readied, kStone), "1") << "readying spends nothing";
        EXPECT_EQ(thrownOf(readied).count, 0);
        EXPECT_EQ(facingOf(readied), kEast);

        const Point from = playerOf(readied);
        EXPECT_EQ(countOf(thrown, kStone), "0");
        const Thrown flying = thrownOf(thrown);
        ASSERT_EQ(flying.count, 1) << thrown.report["thrown"];
        EXPECT_EQ(flying.number, kStone);
        EXPECT_GT(flying.at.x, from.x);
        EXPECT_LT(flying.at.x, from.x + kThrowDistance);
        EXPECT_DOUBLE_EQ(flying.at.y, from.y);
        for (const Mark* m : {&landed, &lies}) {
            const Thrown down = thrownOf(*m);
            ASSERT_EQ(down.count, 1) << m->report["frame"] << ": " << m->report["thrown"];
            EXPECT_DOUBLE_EQ(down.at.x, from.x + kThrowDistance);
            EXPECT_DOUBLE_EQ(down.at.y, from.y);
        }
        EXPECT_EQ(thrownOf(gone).count, 0) << gone.report["thrown"];
        EXPECT_EQ(countOf(gone, kStone), "0");
    }
}

// The save file as the game would write it from the state a report gives:
// the set flags, the item counts, the sound levels, the achievements and
// counters, the player's place in `area` (in whole pixels, as the statue
// passes it), the talisman worn, the player group and the area's sound.
vwtest::SaveImage saveImageOf(const vwtest::ReplayReport& r, const std::string& area)
{
    vwtest::SaveImage image;
    for (double flag : Numbers(r["setflags"]).v)
        image.flag(int(flag));
    std::istringstream counts(r["counts"]);
    for (std::string entry; counts >> entry;) {
        const size_t colon = entry.find(':');
        image.itemCount(std::stoi(entry.substr(0, colon)), std::stoi(entry.substr(colon + 1)));
    }
    const Numbers levels(r["levels"]);
    image.soundLevels(std::uint32_t(levels[0]), std::uint32_t(levels[1]));
    for (double mark : Numbers(r["achieved"]).v)
        image.achieved(int(mark));
    const Numbers achievements(r["achievementcounters"]), counters(r["counters"]);
    for (int i = 0; i < 12; ++i)
        image.achievementCounter(i, std::int32_t(achievements[size_t(i)]));
    for (int i = 0; i < 4; ++i)
        image.counter(i, std::int32_t(counters[size_t(i)]));
    const Numbers player(r["player"]);
    image.place(area, float(std::trunc(player[0])), float(std::trunc(player[1])));
    image.placeState(0, std::uint32_t(Numbers(r["talisman"])[0]))
        .placeState(1, kPlayerGroup)
        .placeState(2, std::uint32_t(std::int32_t(Numbers(r["envsound"])[0])));
    return image;
}

// The statue asks, before it, facing it; Record saves: the file the run
// leaves is, byte for byte, the image built from what the game reported
// while the statue's notice showed (nothing after it saves again).
void Replay::theStatueSavesWhatTheGameReported()
{
    constexpr double kReach = 80.0;
    const Point statue{700.0, 200.0};
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("new game", scheme);
        SCOPED_TRACE(what(c));
        const Mark& asks = at(c, "the statue asks");
        const Mark& recorded = at(c, "recorded");
        EXPECT_EQ(asks.report["windows"], "1 1") << "its text and its question";
        EXPECT_EQ(facingOf(asks), 8);
        EXPECT_LE(distance(playerOf(asks), statue), kReach);
        EXPECT_EQ(recorded.report["windows"], "1 0") << "its notice";
        EXPECT_EQ(recorded.report["player"], asks.report["player"]);
        // The notice goes when its time is up: by the pause no glyph stands
        // on its line (from y 450), only the pause menu's hint above it.
        EXPECT_LT(Numbers(at(c, "paused").report["glyphs"])[4], 450.0) << at(c, "paused").report["glyphs"];
        ASSERT_TRUE(fs::exists(c.runs[0].save())) << "the statue saved nothing";
        EXPECT_TRUE(vwtest::readFileBytes(c.runs[0].save()) == saveImageOf(recorded.report, "town").onDisk());
    }
}

// The pause menu ends the game: paused, its quit asks with No chosen, Left
// goes to Yes and decide ends the game (status 0 with every run), frames
// before the session's own quit row.
void Replay::theGameQuitsThroughThePauseMenu()
{
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("new game", scheme);
        SCOPED_TRACE(what(c));
        // The quit line: whether quitting is asked, the cursor (0 yes), all
        // on the pause menu's top page.
        EXPECT_EQ(at(c, "paused").report["quit"], "0 1");
        EXPECT_EQ(at(c, "asked to quit").report["quit"], "1 1");
        EXPECT_EQ(at(c, "yes to quit").report["quit"], "1 0");
        for (const char* moment : {"paused", "asked to quit", "yes to quit"}) {
            EXPECT_EQ(at(c, moment).report["menu"], "kind 0") << moment;
            EXPECT_EQ(at(c, moment).report["pause"].substr(0, 2), "0 ") << moment;
        }
    }
}

// A continue loads the save its scheme's new game wrote: it plays on in the
// town on the spot the statue saved, with the flags, counts, achievements
// and talisman the save holds; a run that does not save leaves the file
// byte for byte as it was.
void Replay::aContinueRunsOnTheSaveImageBuiltFromTheBlocks()
{
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("continue", scheme);
        SCOPED_TRACE(what(c));
        const Mark& recorded = at(caseOf("new game", scheme), "recorded");
        ASSERT_FALSE(c.runs[0].startSave.empty()) << "no save to continue";
        EXPECT_TRUE(c.runs[0].startSave == saveImageOf(recorded.report, "town").onDisk());
        // The first marked frame in play, before the player has moved.
        const auto first = std::find_if(c.route.marks.begin(), c.route.marks.end(),
            [](const vwtest::RouteMark& m) { return m.scene == "game"; });
        ASSERT_NE(first, c.route.marks.end());
        const Mark& inGame = c.runs[0].marks.at(first->frame);
        EXPECT_NE(inGame.report["area"].find("town"), std::string::npos) << inGame.report["area"];
        const Numbers saved(recorded.report["player"]), player(inGame.report["player"]);
        EXPECT_EQ(player[0], std::trunc(saved[0])) << inGame.report["player"];
        EXPECT_EQ(player[1], std::trunc(saved[1])) << inGame.report["player"];
        for (const char* line : {"setflags", "counts", "achievementcounters", "talisman"})
            EXPECT_EQ(inGame.report[line], recorded.report[line]) << line;
        // The flags both routes report (the continue's own come on top).
        for (const std::string& flag : recorded.report.flags)
            EXPECT_NE(std::find(inGame.report.flags.begin(), inGame.report.flags.end(), flag), inGame.report.flags.end())
                << flag;
        EXPECT_EQ(inGame.report.items, recorded.report.items);
        for (const GameRunMarks& run : c.runs)
            EXPECT_TRUE(vwtest::readFileBytes(run.save()) == run.startSave);
    }
    // The new game starts from nothing: no flag, no item.
    const Case& fresh = caseOf("new game", ReplayScheme::Keys);
    const Mark& atStart = fresh.runs[0].marks.at(fresh.route.marks.front().frame);
    EXPECT_EQ(atStart.report.flags, std::vector<std::string>{"10300 0"});
}

// The continue's marks as each scheme's first run reported them.
struct ContinueRun {
    const GameRunMarks& run;
    const vwtest::ReplayReport& at(unsigned frame) const { return run.marks.at(frame).report; }
    const vwtest::Picture& pictureAt(unsigned frame) const { return run.marks.at(frame).picture; }
};

// Where the player stands, within a pixel.
void expectAt(const vwtest::ReplayReport& report, double x, double y)
{
    const Numbers p(report["player"]);
    EXPECT_NEAR(p[0], x, 1.0) << report["player"];
    EXPECT_NEAR(p[1], y, 1.0) << report["player"];
}

// From the statue's spot west out of the town into the old town, and back
// through the old town's way: each area its English file, each arrival where
// its entry script puts the player; the old town sets the diary's flag.
void Replay::aContinueReachesTheOldTownAndComesBack()
{
    constexpr int kDiaryFlag = 10500;
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("continue", scheme);
        SCOPED_TRACE(what(c));
        const ContinueRun run{c.runs[0]};
        struct Stop {
            unsigned frame;
            const char* area;
            double x, y;
            const char* diary;
        };
        // The statue's spot, as the new game saved it (in whole pixels).
        const Numbers saved(at(caseOf("new game", scheme), "recorded").report["player"]);
        for (const Stop& stop : {Stop{vwtest::kContinueInTown, "town", std::trunc(saved[0]), std::trunc(saved[1]), "0"},
                 Stop{vwtest::kContinueInOldTown, "oldtown", 2240, 24960, "1"},
                 Stop{vwtest::kContinueBackInTown, "town", 112, 512, "1"}}) {
            SCOPED_TRACE("frame " + std::to_string(stop.frame));
            const vwtest::ReplayReport& r = run.at(stop.frame);
            EXPECT_EQ(r["scene"], "game 2") << "playing";
            EXPECT_EQ(r["area"], std::string("gamedata/") + stop.area + "_en.vlwk");
            expectAt(r, stop.x, stop.y);
            EXPECT_EQ(r.flag(kDiaryFlag), stop.diary);
        }
        // Lined up by the fence, inside the exit's height.
        const Numbers atExit(run.at(vwtest::kContinueAtTheExit)["player"]);
        EXPECT_GE(atExit[1], 448.0);
        EXPECT_LT(atExit[1], 576.0);
    }
}

// The town's region cut-scene (object 10 9000, region x 480-540, y 360-410)
// runs once the player walks in: the demo state is running, its line is up
// in a text window and the player stands where they stepped in, one step
// inside the region's east edge, while the walk west is still held; once it
// is over and its window gone, the player walks on (south) from there.
void Replay::aContinueRunsTheTownsCutSceneInItsRegion()
{
    constexpr double kRegionEast = 540.0, kDashStep = 3.0;
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("continue", scheme);
        SCOPED_TRACE(what(c));
        const ContinueRun run{c.runs[0]};
        EXPECT_NE(run.at(vwtest::kContinueInTown)["demo"], vwtest::kDemoRunning) << "nothing runs before";
        const vwtest::ReplayReport& running = run.at(vwtest::kContinueInCutScene);
        EXPECT_EQ(running["demo"], vwtest::kDemoRunning);
        EXPECT_EQ(running["windows"], "1 0") << "its text window";
        EXPECT_GT(Numbers(running["glyphs"])[0], 0.0) << running["glyphs"];
        const Numbers at(running["player"]);
        EXPECT_LE(at[0], kRegionEast);
        EXPECT_GT(at[0], kRegionEast - kDashStep);
        EXPECT_GE(at[1], 360.0);
        EXPECT_LE(at[1], 410.0);
        const vwtest::ReplayReport& held = run.at(vwtest::kContinueStillHeld);
        EXPECT_EQ(held["demo"], vwtest::kDemoRunning);
        EXPECT_EQ(held["player"], running["player"]) << "held still while the walk is held";
        const vwtest::ReplayReport& over = run.at(vwtest::kContinueCutSceneOver);
        EXPECT_NE(over["demo"], vwtest::kDemoRunning);
        EXPECT_EQ(over["windows"], "0 0");
        const Numbers walked(over["player"]);
        EXPECT_EQ(walked[0], at[0]);
        EXPECT_GT(walked[1], at[1]);
    }
}

// The pause menu in the old town: its top page, its menu page, and the item
// list, the diary and the options it runs inside, each reported as the open
// screen and showing its animation's picture (animations.txt) where the
// animation puts it, pattern and words: the pause menu its file's picture in
// the middle of the screen, the diary its first page, the item list its page frame
// around the title's words, the tabs, the cursor and the button icons laid
// over it, the options their English top page around the cursor on the
// first row and the guides' icons; once all are left, play goes on.
void Replay::aContinueOpensAndLeavesEachPauseScreen()
{
    // Where an animation of a file shows its picture about the screen's
    // middle (its first place).
    auto placed = [](const char* file, int animation) {
        const vwtest::AnimationLine line = vwtest::animationLine(file, animation);
        return std::pair{480 + line.x0, 272 + line.y0};
    };
    auto boundsOf = [&](const char* file, int animation, double x, double y) {
        const vwtest::AnimationLine line = vwtest::animationLine(file, animation);
        vwtest::Painted b = vwtest::animationPicture(file, animation).bounds(x + line.x0, y + line.y0);
        // As far as the animation moves it.
        b.left = std::min(b.left, b.left + line.x1 - line.x0);
        b.right = std::max(b.right, b.right + line.x1 - line.x0);
        b.top = std::min(b.top, b.top + line.y1 - line.y0);
        b.bottom = std::max(b.bottom, b.bottom + line.y1 - line.y0);
        return b;
    };
    std::vector<vwtest::Painted> overItems =
        vwtest::animationPicture("ch6040.pxd", kItemsTitle).paintedOnScreen(placed("ch6040.pxd", kItemsTitle).first,
            placed("ch6040.pxd", kItemsTitle).second);
    overItems.push_back(boundsOf("ch6040.pxd", kItemsTab, 480, 272));
    overItems.push_back(boundsOf("ch6040.pxd", kItemsCursor, kFirstItemCell[0], kFirstItemCell[1]));
    overItems.push_back({0, kButtonIconsTop, 960, kButtonIconsTop + 30});
    const std::vector<vwtest::Painted> overOptions = {
        boundsOf("ch6120.pxd", kOptionsCursor, kFirstRowCursor[0], kFirstRowCursor[1]),
        {0, kOptionsIconsTop, 960, kOptionsIconsTop + 30}};
    struct Screen {
        unsigned frame;
        const char* pause;
        const char* file;
        int animation; // -1: the file's own picture in the middle
        const std::vector<vwtest::Painted>* over;
    };
    const std::vector<vwtest::Painted> nothing;
    const Screen screens[] = {{vwtest::kContinuePauseTop, "0 0 -", "ch6010.pxd", -1, &nothing},
        {vwtest::kContinuePausePage, "5 0 -", "ch6010.pxd", -1, &nothing},
        {vwtest::kContinueItems, "3 0 items 2", "ch6040.pxd", kItemsFrame, &overItems},
        {vwtest::kContinueDiary, "4 1 diary 4", "ch6020.pxd", kDiaryFirstPage, &nothing},
        {vwtest::kContinueOptions, "1 2 options 0", "ch6120.pxd", kOptionsTopFromPause, &overOptions}};
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("continue", scheme);
        SCOPED_TRACE(what(c));
        const ContinueRun run{c.runs[0]};
        for (const Screen& screen : screens) {
            SCOPED_TRACE("frame " + std::to_string(screen.frame));
            const vwtest::ReplayReport& r = run.at(screen.frame);
            EXPECT_EQ(r["scene"], "game 10") << "the pause menu";
            EXPECT_EQ(r["menu"], "kind 0");
            EXPECT_EQ(r["pause"], screen.pause);
            const vwtest::AnimationPicture picture = vwtest::animationPicture(screen.file, screen.animation);
            ASSERT_GT(picture.width, 0);
            const auto [x, y] = screen.animation < 0 ? std::pair{480.0, 272.0} : placed(screen.file, screen.animation);
            const vwtest::Picture& shown = run.pictureAt(screen.frame);
            EXPECT_EQ(picture.cellsAmiss(shown, x, y, 8, *screen.over), 0) << screen.file;
            EXPECT_EQ(picture.wordsMissing(shown, x, y), 0) << screen.file;
        }
        const vwtest::ReplayReport& again = run.at(vwtest::kContinuePlaysAgain);
        EXPECT_EQ(again["scene"], "game 2");
        EXPECT_EQ(again["menu"], "-");
        EXPECT_EQ(again["pause"], "");
    }
}

// The old town marks the minimap cells the player walks (the arrival's and
// the one south of it), never one beside them; the pause menu's minimap
// shows them in the explored picture where it puts them (read back behind
// the options screen, which leaves the minimap uncovered by the player's
// marker), a cell never walked in the unexplored one.
void Replay::aContinueMarksTheOldTownsMinimapCells()
{
    using vwtest::OldTownMinimap;
    struct Cell {
        int column, row;
        bool walked;
    };
    const Cell cells[] = {{0, 4, true}, {0, 5, true}, {1, 4, false}};
    const vwtest::Texture explored = vwtest::texture("ui_minimap_old_1_en.tga");
    const vwtest::Texture unexplored = vwtest::texture("ui_minimap_old_2_en.tga");
    ASSERT_GT(explored.width, 0);
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("continue", scheme);
        SCOPED_TRACE(what(c));
        const ContinueRun run{c.runs[0]};
        const vwtest::ReplayReport &before = run.at(vwtest::kContinueInTown), &after = run.at(vwtest::kContinueOptions);
        for (const Cell& cell : cells) {
            SCOPED_TRACE("cell " + std::to_string(cell.column) + "," + std::to_string(cell.row));
            const int flag = OldTownMinimap::cellFlag(cell.column, cell.row);
            EXPECT_EQ(before.flag(flag), "0");
            EXPECT_EQ(after.flag(flag), cell.walked ? "1" : "0");
        }
        const Numbers p(after["player"]);
        const OldTownMinimap minimap(explored, p[0], p[1]);
        const vwtest::Picture& shown = run.pictureAt(vwtest::kContinueOptions);
        for (const Cell& cell : cells) {
            if (!cell.walked)
                continue;
            const auto [x, y] = minimap.cellCentre(cell.column, cell.row);
            EXPECT_TRUE(vwtest::Picture::near(shown.at(x, y), explored.colour, 8))
                << "walked cell " << cell.column << "," << cell.row;
        }
        // Two cells east of the walked ones: no explored neighbour blends into it.
        const auto [x, y] = minimap.cellCentre(2, 4);
        EXPECT_TRUE(vwtest::Picture::near(shown.at(x, y), unexplored.colour, 8)) << "a cell never walked";
    }
}

TEST_F(Replay, TheSessionRouteWithKeysAndWithPadAndMouse)
{
    {
        SCOPED_TRACE("each run twice gives the same state at every mark, and no sanitizer report");
        eachRunTwiceGivesTheSameStateAtEveryMark();
    }
    {
        SCOPED_TRACE("keys and pad with mouse reach the same places");
        keysAndPadWithMouseReachTheSamePlaces();
    }
    {
        SCOPED_TRACE("every mark shows what its report predicts");
        everyMarkShowsWhatItsReportPredicts();
    }
    {
        SCOPED_TRACE("the unlit shrine shows its darkness");
        theUnlitShrineShowsItsDarkness();
    }
    {
        SCOPED_TRACE("the wanderer notices, chases and kills, and the player restarts");
        theWandererNoticesChasesAndKillsAndThePlayerRestarts();
    }
    {
        SCOPED_TRACE("the stone is picked up, readied and thrown");
        theStoneIsPickedUpReadiedAndThrown();
    }
    {
        SCOPED_TRACE("the statue saves what the game reported");
        theStatueSavesWhatTheGameReported();
    }
    {
        SCOPED_TRACE("the game quits through the pause menu");
        theGameQuitsThroughThePauseMenu();
    }
    {
        SCOPED_TRACE("a continue runs on the save image built from the blocks");
        aContinueRunsOnTheSaveImageBuiltFromTheBlocks();
    }
    {
        SCOPED_TRACE("a continue reaches the old town and comes back");
        aContinueReachesTheOldTownAndComesBack();
    }
    {
        SCOPED_TRACE("a continue runs the town's cut-scene in its region");
        aContinueRunsTheTownsCutSceneInItsRegion();
    }
    {
        SCOPED_TRACE("a continue opens and leaves each pause screen");
        aContinueOpensAndLeavesEachPauseScreen();
    }
    {
        SCOPED_TRACE("a continue marks the old town's minimap cells");
        aContinueMarksTheOldTownsMinimapCells();
    }
}

} // namespace
