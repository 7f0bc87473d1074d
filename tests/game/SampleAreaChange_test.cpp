// The sample's second area through the real game binary in replay mode: the
// town's west exit leads to the old town and the old town's way leads back,
// each arrival standing clear of the way it came by; the title and the pause
// menu draw the animations the start-up script loads; the old town's minimap
// marks the cells walked; English and Japanese runs use their own area
// files, minimap pictures and strings.
//
// The opening cut-scene and the protagonist's walking are other scripts'
// and change as they grow; the test's copy of the sample puts the
// protagonist on the crossroads at once and walks them 4 pixels a frame by
// the arrows, so the route's frames stay fixed.

#include "game/GameProcess.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SamplePictures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kOpeningStandIn = R"(-- Stand-in opening: the protagonist on the crossroads, the screen clear.
Include("sample_ways")
function demo_0010()
  VwDrawSetFade(0, 0, 0, 0, 0)
  sample_arrive(768, 512)
end
)";

constexpr const char* kWalkerStandIn = R"(-- Stand-in walker: 4 pixels a frame by the arrows.
Include("sample_common")
function player_2100_initialize()
  sample_load_and_show(1)
end
function player_2100_update()
  while true do
    local dx, dy = 0, 0
    if VwPadIsPress(VW_INPUT_LEFT) == 1 then dx = dx - 4 end
    if VwPadIsPress(VW_INPUT_RIGHT) == 1 then dx = dx + 4 end
    if VwPadIsPress(VW_INPUT_UP) == 1 then dy = dy - 4 end
    if VwPadIsPress(VW_INPUT_DOWN) == 1 then dy = dy + 4 end
    if dx ~= 0 or dy ~= 0 then VwCharacterMove(dx, dy, 0) end
    Yield()
  end
end
)";

// Default keyboard bindings.
const std::string kDecide = "key=44", kCancel = "key=45", kPause = "key=1", kMenu = "key=47";
const std::string kLeft = "key=203", kRight = "key=205", kDown = "key=208";

// The marked frames of the route.
enum Mark : unsigned {
    kTitle = 520,       // the title's press page
    kTown = 590,        // play on the crossroads
    kOldTown = 900,     // arrived in the old town
    kSign = 960,        // its sign up
    kEastEnd = 1440,    // walked east along the lane
    kPauseTop = 1500,   // the pause menu's top page with the minimap
    kDiary = 1700,      // the diary opened from the pause menu's page
    kBackInTown = 2600, // back through the old town's way
};

// The minimap cells of the old town's grid that the route walks and one it
// never does.
constexpr int kLaneRow = 4;
constexpr int kWalkedColumns = 5;
constexpr int kUnwalkedRow = 7;
int cellFlag(int column, int row) { return vwtest::OldTownMinimap::cellFlag(column, row); }

// Boot without a save (through the first-run notice), the title's press and
// Start into a new game; west along the town's street into its exit; east
// along the old town's lane; the pause menu, its page and the diary, back
// out; west along the lane into the way back.
vwtest::ReplayScript route()
{
    vwtest::ReplayScript s;
    for (int column = 0; column < kWalkedColumns; ++column)
        s.line("report flag " + std::to_string(cellFlag(column, kLaneRow)));
    s.line("report flag " + std::to_string(cellFlag(0, kUnwalkedRow)));
    for (unsigned f = 100; f <= 550; f += 30)
        s.tap(f, kDecide);
    s.hold(600, kLeft).hold(800);
    s.hold(920, kRight).hold(1430);
    s.tap(1450, kPause).tap(1520, kMenu).tap(1580, kDown).tap(1620, kDecide);
    s.tap(1720, kCancel).tap(1780, kCancel).tap(1840, kPause);
    s.hold(1900, kLeft).hold(2460);
    for (unsigned m : {kTitle, kTown, kOldTown, kSign, kEastEnd, kPauseTop, kDiary, kBackInTown})
        s.mark(m);
    s.quit(2610);
    return s;
}

struct Position {
    double x = 0, y = 0;
};

Position positionOf(const vwtest::ReplayReport& report)
{
    std::istringstream in(report["player"]);
    Position p;
    in >> p.x >> p.y;
    return p;
}

struct Language {
    const char* name;
    const char* lang;
    const char* suffix; // of the area files and minimap pictures
};
const Language kEnglish{"English", "C", "_en"}, kJapanese{"Japanese", "ja_JP.UTF-8", ""};

// The route's two runs, English and Japanese side by side, and what they
// left in their run folders.
struct RouteRuns {
    std::map<std::string, std::unique_ptr<vwtest::ReplayProcess>> runs;
    std::map<std::string, int> status;

    explicit RouteRuns(const vwtest::BuiltSample& sample)
    {
        for (const Language* language : {&kEnglish, &kJapanese}) {
            auto run = std::make_unique<vwtest::ReplayProcess>();
            sample.copyTo(*run->work);
            // No save: Start begins a new game.
            fs::remove(*run->work / "savedata" / "savedata.sav");
            run->start(route(), {{"LANG", language->lang}});
            runs[language->name] = std::move(run);
        }
        // Long sessions under the sanitizers on a busy machine.
        for (auto& [name, run] : runs)
            status[name] = run->game->exitStatus(1200);
    }

    const vwtest::ReplayProcess& of(const Language& language) const { return *runs.at(language.name); }

    vwtest::ReplayReport report(const Language& language, unsigned frame) const
    {
        vwtest::ReplayReport r;
        EXPECT_TRUE(r.load(vwtest::reportPath(*of(language).work, frame, "txt"))) << language.name << " " << frame;
        return r;
    }
    // A marked frame's back buffer; an empty picture (that fails the
    // caller's checks) when it was not written.
    vwtest::Picture picture(const Language& language, unsigned frame) const
    {
        vwtest::Picture p;
        if (!p.load(vwtest::reportPath(*of(language).work, frame, "ppm"))) {
            ADD_FAILURE() << "no picture: " << language.name << " " << frame;
            p.width = p.height = 1;
            p.rgb.assign(3, 0x7F);
        }
        return p;
    }
};

class SampleAreaChange : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_sample.buildWithScripts({{"demo_0010", kOpeningStandIn}, {"player", kWalkerStandIn}});
    }
    static void TearDownTestSuite() { s_sample.drop(); }

    static vwtest::BuiltSample s_sample;
};

vwtest::BuiltSample SampleAreaChange::s_sample;

// West out of the town into the old town, east along its lane and west back
// into the town: each area by its language's file, each arrival where its
// entry script puts the protagonist, clear of the way they came by.
void checkAreaChanges(const RouteRuns& runs, const Language& language)
{
    struct Step {
        unsigned frame;
        const char* area;
        Position at;
    };
    const Step steps[] = {
        {kTown, "town", {768, 512}},
        {kOldTown, "oldtown", {2240, 24960}},
        {kEastEnd, "oldtown", {2240 + 4 * (1430 - 920), 24960}},
        {kBackInTown, "town", {112, 512}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("frame " + std::to_string(step.frame));
        const vwtest::ReplayReport r = runs.report(language, step.frame);
        EXPECT_EQ(r["scene"], "game 2") << "playing";
        EXPECT_EQ(r["area"], std::string("gamedata/") + step.area + language.suffix + ".vlwk");
        const Position p = positionOf(r);
        EXPECT_DOUBLE_EQ(p.x, step.at.x);
        EXPECT_DOUBLE_EQ(p.y, step.at.y);
    }
}

// The title's press page shows its language's picture (the first title
// picture's, with the game's name and the press prompt) where the title
// centres it: its pattern cell by cell around the words, each line of words
// in its colour; the pause menu's top page shows its file's framed picture
// in the middle of the screen, and the diary its first page of the
// language the same way as the title.
void checkMenuPictures(const RouteRuns& runs, const Language& language)
{
    const bool english = std::string(language.suffix) == "_en";
    const vwtest::AnimationPicture title = vwtest::animationPicture("ch6030.pxd", english ? 23 : 20);
    const vwtest::AnimationPicture pause = vwtest::animationPicture("ch6010.pxd");
    const vwtest::AnimationPicture diary = vwtest::animationPicture("ch6020.pxd", english ? 1015 : 1011);
    for (auto [frame, scene, picture] :
        {std::tuple{kTitle, "title 0", title}, std::tuple{kDiary, "game 10", diary}}) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        ASSERT_GT(picture.width, 0);
        ASSERT_FALSE(picture.painted.empty());
        EXPECT_EQ(runs.report(language, frame)["scene"], scene);
        const vwtest::Picture shown = runs.picture(language, frame);
        EXPECT_EQ(picture.cellsAmiss(shown, 480, 272), 0);
        EXPECT_EQ(picture.wordsMissing(shown, 480, 272), 0);
    }
    const vwtest::Picture shown = runs.picture(language, kTitle);
    EXPECT_TRUE(vwtest::Picture::near(shown.at(480 - title.width / 2.0 - 8, 272), 0x000000, 8))
        << "nothing around the title picture";

    // A framed picture: its inside colour in the middle, its frame at the
    // left edge.
    EXPECT_EQ(runs.report(language, kPauseTop)["scene"], "game 10") << "the pause menu";
    const vwtest::Picture menu = runs.picture(language, kPauseTop);
    EXPECT_TRUE(vwtest::Picture::near(menu.at(480, 272), pause.first, 8));
    EXPECT_TRUE(vwtest::Picture::near(menu.at(480 - pause.width / 2.0 + pause.cell / 2.0, 272), pause.second, 8));
}

// The cells of the lane's row that the route walked are marked; the pause
// menu shows them in the explored picture where the minimap puts them, and
// a cell never walked shows the unexplored picture.
void checkMinimap(const RouteRuns& runs, const Language& language)
{
    const vwtest::ReplayReport before = runs.report(language, kTown), after = runs.report(language, kPauseTop);
    for (int column = 0; column < kWalkedColumns; ++column) {
        EXPECT_EQ(before.flag(cellFlag(column, kLaneRow)), "0") << "column " << column;
        EXPECT_EQ(after.flag(cellFlag(column, kLaneRow)), "1") << "column " << column;
    }
    EXPECT_EQ(after.flag(cellFlag(0, kUnwalkedRow)), "0");

    const std::string suffix = language.suffix;
    const vwtest::Texture explored = vwtest::texture("ui_minimap_old_1" + suffix + ".tga");
    const vwtest::Texture unexplored = vwtest::texture("ui_minimap_old_2" + suffix + ".tga");
    ASSERT_GT(explored.width, 0);
    const Position p = positionOf(after);
    const vwtest::OldTownMinimap minimap(explored, p.x, p.y);
    auto cellCentre = [&](int c, int r) { return minimap.cellCentre(c, r); };
    const vwtest::Picture shown = runs.picture(language, kPauseTop);
    // The marker covers the player's cell and its neighbours; the first two
    // cells walked lie clear of it.
    for (int c = 0; c < 2; ++c) {
        const auto [x, y] = cellCentre(c, kLaneRow);
        EXPECT_TRUE(vwtest::Picture::near(shown.at(x, y), explored.colour, 8)) << "walked cell " << c;
    }
    const auto [x, y] = cellCentre(0, kUnwalkedRow);
    EXPECT_TRUE(vwtest::Picture::near(shown.at(x, y), unexplored.colour, 8)) << "a cell never walked";
}

// The old town's sign and the pause menu's hint are strings of the
// language's own list: written where their windows stand in each run, and
// not the same pixels in the two.
void checkStrings(const RouteRuns& runs)
{
    struct Text {
        unsigned frame;
        double x0, y0, x1, y1;
        unsigned ink;
    };
    // The sign in white at the foot of the play screen, the hint in black at
    // the foot of the pause menu.
    for (const Text& text : {Text{kSign, 160, 440, 640, 480, 0xFFFFFF}, Text{kPauseTop, 480, 420, 800, 445, 0x000000}}) {
        SCOPED_TRACE("frame " + std::to_string(text.frame));
        const vwtest::Picture english = runs.picture(kEnglish, text.frame), japanese = runs.picture(kJapanese, text.frame);
        EXPECT_GT(english.count(text.x0, text.y0, text.x1, text.y1, text.ink, 40), 0);
        EXPECT_GT(japanese.count(text.x0, text.y0, text.x1, text.y1, text.ink, 40), 0);
        bool differ = false;
        for (double y = text.y0; y < text.y1 && !differ; y += 1)
            for (double x = text.x0; x < text.x1 && !differ; x += 1)
                differ = !std::equal(english.at(x, y), english.at(x, y) + 3, japanese.at(x, y));
        EXPECT_TRUE(differ) << "the same text in both languages";
    }
}

// One session in each language, checked from every side: the runs are long,
// so they are made once.
TEST_F(SampleAreaChange, TheRouteThroughBothAreasInEachLanguage)
{
    const RouteRuns runs(s_sample);
    for (const Language* language : {&kEnglish, &kJapanese}) {
        SCOPED_TRACE(language->name);
        const vwtest::GameProcess& game = *runs.of(*language).game;
        EXPECT_EQ(runs.status.at(language->name), 0) << game.stderrText();
        EXPECT_FALSE(vwtest::hasSanitizerReport(game.stderrText())) << game.stderrText();
        EXPECT_EQ(game.stderrText().find("script error"), std::string::npos) << game.stderrText();
        {
            SCOPED_TRACE("area changes");
            checkAreaChanges(runs, *language);
        }
        {
            SCOPED_TRACE("menu pictures");
            checkMenuPictures(runs, *language);
        }
        {
            SCOPED_TRACE("minimap");
            checkMinimap(runs, *language);
        }
    }
    checkStrings(runs);
}

// Every map of the map list has its area file, and the English file where
// the game looks for one, so every area the game can send the player to
// (the town, home, the old town, the train) loads.
TEST_F(SampleAreaChange, EveryListedMapHasItsAreaFiles)
{
    const fs::path gamedata = s_sample.gamedata();
    std::ifstream maps(vwtest::sampleSources() / "areas" / "maps.txt");
    int listed = 0;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream words(line);
        std::string kind, id, name;
        if (!(words >> kind >> id >> name) || kind != "map")
            continue;
        ++listed;
        EXPECT_TRUE(fs::exists(gamedata / (name + ".vlwk"))) << name;
        if (name == "town" || name == "oldtown" || name == "library") {
            EXPECT_TRUE(fs::exists(gamedata / (name + "_en.vlwk"))) << name;
        }
    }
    EXPECT_GT(listed, 0);
    EXPECT_TRUE(fs::exists(gamedata / "home.vlwk")) << "the way home after a death or from the pause menu";
}

} // namespace
