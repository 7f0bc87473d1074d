// The real game binary in its replay mode on the sample data, over the route
// of a whole play session (ReplayRoute.h): a new game from the first boot and
// a continue of a save. Each route runs with keys and with pad and mouse,
// each of those twice in fresh processes, all side by side. Every run twice
// gives the same state at every marked frame; both schemes reach the same
// places; and each marked frame shows what its report predicts: a full fade
// is the fade colour everywhere but under the message windows' glyphs, the
// glyphs lie where the windows put them, the player's sprite lies where the
// position, the scroll and the camera put it and nowhere else; a continue
// runs on the save image built from the blocks. One test looks at all of it:
// the eight runs are what costs, and each test runs in a process of its own.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayRoute.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SamplePictures.h"
#include "game/SaveImage.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// The save the continue route starts from: the statue's record in the
// town, the player standing before the statue (south of it, facing it, as
// near as its Action reaches), with the minimap's flag set and two of item
// 3002 (its row 1, counted for player group 2).
constexpr int kMinimapFlag = 10300;
constexpr float kStatueSpotX = 700.0f, kStatueSpotY = 256.0f;
vwtest::SaveImage continueSave()
{
    vwtest::SaveImage image;
    image.flag(kMinimapFlag).itemCount(2 * 1 + 2, 2).soundLevels(3, 3).place("town", kStatueSpotX, kStatueSpotY);
    image.placeState(1, 2);
    return image;
}

const std::vector<std::string> kReports = {"report flag 10300", "report item 3001", "report item 3002"};

// The protagonist's picture (sample/animations.txt, 2100): a 48 x 64 frame
// around its inside colour, turned about its middle, which stands on the
// character's position.
constexpr int kSpriteWidth = 48, kSpriteHeight = 64, kSpriteBorder = 6;
constexpr int kSpriteInside[3] = {0xC8, 0xD0, 0xE0};
// Its motions move it up by as much as this and back.
constexpr double kMotionLift = 4.0;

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
    std::map<unsigned, Mark> marks;
    fs::path save() const { return *process->work / "savedata" / "savedata.sav"; }
};

class Replay : public ::testing::Test {
protected:
    struct Case {
        const char* name;
        Route route;
        ReplayScheme scheme;
        bool withSave;
        GameRunMarks runs[2];
    };

    static void SetUpTestSuite()
    {
        s_sample.build();
        s_cases = new std::vector<Case>();
        for (auto [name, route, withSave] : {std::tuple{"new game", vwtest::newGameRoute(), false},
                 std::tuple{"continue", vwtest::continueRoute(), true}})
            for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse})
                s_cases->push_back(Case{name, route, scheme, withSave, {}});
        // Every run side by side, each in a fresh process and folder of its own.
        for (Case& c : *s_cases)
            for (GameRunMarks& run : c.runs) {
                s_sample.copyTo(*run.process->work);
                fs::remove(run.save());
                if (c.withSave)
                    continueSave().write(run.save());
                run.process->start(vwtest::sessionOf(c.route, c.scheme, kReports));
            }
        for (Case& c : *s_cases)
            for (GameRunMarks& run : c.runs) {
                s_status.push_back(run.process->game->exitStatus(600));
                for (const vwtest::RouteMark& m : c.route.marks) {
                    Mark& mark = run.marks[m.frame];
                    mark.report.load(vwtest::reportPath(*run.process->work, m.frame, "txt"));
                    mark.picture.load(vwtest::reportPath(*run.process->work, m.frame, "ppm"));
                }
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

    // The checks, each over every run (one set of runs serves them all).
    static void eachRunTwiceGivesTheSameStateAtEveryMark();
    static void keysAndPadWithMouseReachTheSamePlaces();
    static void everyMarkShowsWhatItsReportPredicts();
    static void aContinueRunsOnTheSaveImageBuiltFromTheBlocks();
    static void aContinueReachesTheOldTownAndComesBack();
    static void aContinueRunsTheTownsCutSceneInItsRegion();
    static void aContinueOpensAndLeavesEachPauseScreen();
    static void aContinueMarksTheOldTownsMinimapCells();

    static vwtest::BuiltSample s_sample;
    static std::vector<Case>* s_cases;
    static std::vector<int> s_status;
};

vwtest::BuiltSample Replay::s_sample;
std::vector<Replay::Case>* Replay::s_cases = nullptr;
std::vector<int> Replay::s_status;

void Replay::eachRunTwiceGivesTheSameStateAtEveryMark()
{
    size_t n = 0;
    for (const Case& c : *s_cases) {
        SCOPED_TRACE(what(c));
        for (const GameRunMarks& run : c.runs) {
            const vwtest::GameProcess& game = *run.process->game;
            EXPECT_EQ(s_status[n++], 0) << game.stderrText();
            EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();
            EXPECT_EQ(game.stderrText().find("loads still pending"), std::string::npos);
        }
        for (const vwtest::RouteMark& m : c.route.marks) {
            SCOPED_TRACE("frame " + std::to_string(m.frame));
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

// Keys and pad with mouse reach the same places on the same frames. The
// position may differ by what a stick adds to a key: a frame or two of
// walking while the stick's reading leaves its dead zone (the walk is a
// few pixels a frame), so within 16 pixels.
void Replay::keysAndPadWithMouseReachTheSamePlaces()
{
    constexpr double kStickTolerance = 16.0;
    for (const char* name : {"new game", "continue"}) {
        const Case& keys = caseOf(name, ReplayScheme::Keys);
        const Case& pad = caseOf(name, ReplayScheme::PadAndMouse);
        for (const vwtest::RouteMark& m : keys.route.marks) {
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

// The picture's pixels that pass `test`, inside the box and outside it.
template <class Test>
Found findInAndOut(const vwtest::Picture& p, const Box& box, double margin, Test&& test)
{
    Found f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = &p.rgb[(size_t(y) * size_t(p.width) + size_t(x)) * 3];
            if (!test(px))
                continue;
            const Logical l = logicalOf(p, x, y);
            if (!box.holds(l, margin)) {
                ++f.out;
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
            if (glyphs[0] > 0) {
                // The windows' glyphs: white pixels, all of them where the glyphs went.
                sawGlyphs = true;
                const Found lit = findInAndOut(p, glyphBox, 2.0, white);
                EXPECT_GT(lit.in, int(glyphs[0]) * 4) << mark.report["glyphs"];
                // Save the hand light's square, added over the protagonist's
                // middle (white where it saturates), clear of the windows.
                const int light
                    = mark.report["player"].empty() ? 0 : findInAndOut(p, predictedSprite(mark), 0.0, white).in;
                EXPECT_EQ(lit.out, light) << mark.report["glyphs"];
            }
            if (fade >> 24 == 0 && !mark.report["player"].empty() && glyphs[0] == 0) {
                // The protagonist's inside where the report puts it, and nowhere else.
                sawSprite = true;
                const Box sprite = predictedSprite(mark);
                const std::string where = mark.report["player"] + " camera " + mark.report["camera"];
                const Found shown = findInAndOut(p, sprite, 3.0, protagonistShade);
                const double area = (sprite.x1 - sprite.x0) * (sprite.y1 - sprite.y0) * p.width / 960.0 * p.height / 544.0;
                EXPECT_GT(shown.in, area / 2) << where;
                EXPECT_EQ(shown.out, 0) << where;
                // Within a pixel of the prediction: the pixel centres lie half
                // a back buffer pixel inside, the filter may blend one more
                // into the inside's colour at each edge, and upwards a motion
                // lifts the picture a little.
                const double half = 0.5 * 960.0 / p.width, blend = 960.0 / p.width;
                const double lift = kMotionLift / (2.0 - Numbers(mark.report["camera"])[6]);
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

// A continue loads the save image the test built from the blocks: the flags
// and counts it holds are what the game reports, in the area it names; a
// run that does not save leaves the file byte for byte as it was.
void Replay::aContinueRunsOnTheSaveImageBuiltFromTheBlocks()
{
    for (ReplayScheme scheme : {ReplayScheme::Keys, ReplayScheme::PadAndMouse}) {
        const Case& c = caseOf("continue", scheme);
        SCOPED_TRACE(what(c));
        const Mark& inGame = c.runs[0].marks.at(vwtest::kContinueInTown);
        EXPECT_EQ(inGame.report.flag(kMinimapFlag), "1");
        EXPECT_EQ(inGame.report.items, (std::vector<std::string>{"3001 0", "3002 2"}));
        EXPECT_NE(inGame.report["area"].find("town"), std::string::npos) << inGame.report["area"];
        // The town's entry puts the protagonist on the saved spot.
        EXPECT_EQ(inGame.report["player"].substr(0, 15), "700.000 256.000") << inGame.report["player"];
        EXPECT_TRUE(vwtest::readFileBytes(c.runs[0].save()) == continueSave().onDisk());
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
        for (const Stop& stop : {Stop{vwtest::kContinueInTown, "town", kStatueSpotX, kStatueSpotY, "0"},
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
// screen and showing its animation's picture (animations.txt) in the middle
// of the screen; once all are left, play goes on.
void Replay::aContinueOpensAndLeavesEachPauseScreen()
{
    struct Screen {
        unsigned frame;
        const char* pause;
        const char* picture;
    };
    const Screen screens[] = {{vwtest::kContinuePauseTop, "0 0 -", "ch6010.pxd"},
        {vwtest::kContinuePausePage, "5 0 -", "ch6010.pxd"}, {vwtest::kContinueItems, "3 0 items 2", "ch6040.pxd"},
        {vwtest::kContinueDiary, "4 1 diary 4", "ch6020.pxd"},
        {vwtest::kContinueOptions, "1 2 options 0", "ch6120.pxd"}};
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
            const vwtest::AnimationPicture picture = vwtest::animationPicture(screen.picture);
            ASSERT_GT(picture.width, 0);
            EXPECT_EQ(picture.cellsAmiss(run.pictureAt(screen.frame), 480, 272), 0) << screen.picture;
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
