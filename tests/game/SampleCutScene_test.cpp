// The sample's opening cut-scene and what it leaves behind in the town. The
// real binary in its replay mode plays a new game: the protagonist walks east
// along the crossroads, the camera pans linearly to the shrine, where the
// darkness fades in over the trodden earth, pans back and follows the
// protagonist, and the spot the walk reached becomes the restart point; its
// words and question show in the message frame until answered. In
// the in-game scene on the sample's data, a death in the town restarts at its
// restart point instead of going home, and a continued game puts the
// protagonist where the save says.

#include "game/GameProcess.h"
#include "game/NewGameSession.h"
#include "game/Picture.h"
#include "game/ReplayScript.h"
#include "game/SampleData.h"
#include "game/SampleGameTask.h"
#include "game/SamplePictures.h"
#include "game/ShrineDarkness.h"
#include "support/TempDir.h"

#include "world/Map/CMapHolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Where the cut-scene's walk ends: the town's restart point.
constexpr float kRestartX = 896.0f, kRestartY = 512.0f;
// The scroll that centres the shrine (block (4, 1)'s middle, (1152, 384)).
constexpr float kShrineScrollX = 1152.0f - 480.0f, kShrineScrollY = 384.0f - 272.0f;

// The replay's frames (default keys: decide Z). Boot on an unreadable save
// file (no first-run notice, no saved game), the title's press, Start: the
// new game's scene enters on frame 461 and the cut-scene's question is up
// from about frame 725.
const std::string kDecide = "key=44";
constexpr unsigned kAnswer = 800;
constexpr unsigned kBeforeWalk = 780, kWalking = 880, kWalked = 950;
constexpr unsigned kPanning = 1000, kAtShrine = 1080, kShrineDark = 1160, kPanningBack = 1250, kFollowing = 1400;

vwtest::ReplayScript newGameCutScene()
{
    vwtest::ReplayScript s;
    s.tap(400, kDecide).tap(460, kDecide).tap(kAnswer, kDecide);
    for (unsigned f : {kBeforeWalk, kWalking, kWalked, kPanning, kAtShrine, kShrineDark, kPanningBack, kFollowing})
        s.mark(f);
    s.quit(kFollowing + 10);
    return s;
}

using vwtest::Point;
using vwtest::pointOf;

// One new game played through the cut-scene serves every check (some 1400
// frames).
class SampleCutSceneReplay : public vwtest::NewGameSession<SampleCutSceneReplay> {
protected:
    static void SetUpTestSuite() { play(newGameCutScene(), 1200); }
};

TEST_F(SampleCutSceneReplay, TheProtagonistWalksTheCameraPansToTheDarkenedShrineAndComesBackToFollow)
{
    const vwtest::ReplayScript session = newGameCutScene();
    std::map<unsigned, vwtest::ReplayReport> at;
    for (unsigned frame : session.marks()) {
        ASSERT_TRUE(at[frame].load(vwtest::reportPath(*s_run->work, frame, "txt"))) << "frame " << frame;
        EXPECT_EQ(at[frame]["scene"], "game 2") << "frame " << frame;
        EXPECT_NE(at[frame]["area"].find("town"), std::string::npos) << "frame " << frame;
    }
    const auto player = [&](unsigned f) { return pointOf(at[f]["player"]); };
    const auto scroll = [&](unsigned f) { return pointOf(at[f]["scroll"]); };

    // The walk: from the crossroads east, a step at a time, to the restart spot.
    EXPECT_FLOAT_EQ(player(kBeforeWalk).x, 768.0f);
    EXPECT_GT(player(kWalking).x, 768.0f);
    EXPECT_LT(player(kWalking).x, kRestartX);
    EXPECT_FLOAT_EQ(player(kWalked).x, kRestartX);
    for (unsigned f : session.marks())
        EXPECT_FLOAT_EQ(player(f).y, kRestartY) << "frame " << f;
    for (unsigned f : {kWalked, kPanning, kAtShrine, kShrineDark, kPanningBack, kFollowing})
        EXPECT_FLOAT_EQ(player(f).x, kRestartX) << "frame " << f;

    // The walk's end is the town's restart point once the cut-scene is over.
    EXPECT_EQ(at[kPanningBack]["restart"], "");
    EXPECT_EQ(at[kFollowing]["restart"], "896.000 512.000 town");

    // The camera stands still on the crossroads through the walk, pans in a
    // straight line to the shrine, holds there, pans back and then eases
    // after the protagonist.
    const Point from{768.0f - 480.0f, 512.0f - 272.0f};
    for (unsigned f : {kBeforeWalk, kWalking}) {
        EXPECT_FLOAT_EQ(scroll(f).x, from.x) << "frame " << f;
        EXPECT_FLOAT_EQ(scroll(f).y, from.y) << "frame " << f;
    }
    const Point mid = scroll(kPanning);
    EXPECT_GT(mid.x, from.x);
    EXPECT_LT(mid.x, kShrineScrollX);
    EXPECT_NEAR((mid.y - from.y) * (kShrineScrollX - from.x), (mid.x - from.x) * (kShrineScrollY - from.y), 1.0)
        << "a linear pan stays on the line to its target";
    for (unsigned f : {kAtShrine, kShrineDark}) {
        EXPECT_FLOAT_EQ(scroll(f).x, kShrineScrollX) << "frame " << f;
        EXPECT_FLOAT_EQ(scroll(f).y, kShrineScrollY) << "frame " << f;
    }
    EXPECT_LT(scroll(kPanningBack).x, kShrineScrollX);
    EXPECT_GT(scroll(kPanningBack).x, kRestartX - 480.0f);
    // Following: the protagonist centred, but for the look-ahead of up to 60
    // pixels the way they face (east, after the walk).
    EXPECT_FLOAT_EQ(scroll(kFollowing).y, kRestartY - 272.0f);
    EXPECT_GE(scroll(kFollowing).x, kRestartX - 480.0f);
    EXPECT_LE(scroll(kFollowing).x, kRestartX - 480.0f + 60.0f);

    // The same view of the shrine before and after the darkness came: the
    // screen's middle (the shrine's trodden earth) is much darker, a spot of
    // the town away from it is as it was.
    vwtest::expectTheShrineDarkened(picture(kAtShrine), picture(kShrineDark));
}

// The cut-scene's words and question show in the message windows' frame: the
// frame animation's picture, unscaled about the screen's middle where its
// shown animation puts it, round the text; once the question is answered
// the frame has closed and the town shows there again.
TEST_F(SampleCutSceneReplay, TheQuestionShowsInTheMessageFrameUntilItIsAnswered)
{
    const vwtest::AnimationPicture frame = vwtest::animationPicture("ch6110.pxd");
    const vwtest::AnimationLine shown = vwtest::animationLine("ch6110.pxd", 102);
    ASSERT_GT(frame.width, 0);
    const double left = 480 + shown.x1 - frame.width / 2.0, right = left + frame.width;
    const double top = 272 + shown.y1 - frame.height / 2.0, bottom = top + frame.height;
    const double x = 480 + shown.x1, y = 272 + shown.y1, edge = frame.cell / 2.0;
    // The middle of each side of its border, and just outside it.
    const double sides[4][2] = {{left + edge, y}, {right - edge, y}, {x, top + edge}, {x, bottom - edge}};
    const double outside[4][2] = {{left - 3, y}, {right + 3, y}, {x, top - 3}, {x, bottom + 3}};

    const vwtest::ReplayReport asked = report(kBeforeWalk);
    std::istringstream glyphs(asked["glyphs"]);
    double count = 0, gx0 = 0, gy0 = 0, gx1 = 0, gy1 = 0;
    glyphs >> count >> gx0 >> gy0 >> gx1 >> gy1;
    ASSERT_GT(count, 0) << "the question is up";
    // The glyphs' rectangle spans the text and the question above it (a
    // window of its own, which the frame does not hold): its left, right and
    // bottom are the text's.
    EXPECT_TRUE(gx0 > left && gx1 < right && gy1 < bottom) << "the frame holds the text " << asked["glyphs"];

    const vwtest::Picture up = picture(kBeforeWalk), gone = picture(kWalking);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("side " + std::to_string(i));
        EXPECT_TRUE(vwtest::Picture::near(up.at(sides[i][0], sides[i][1]), frame.second, 8));
        EXPECT_FALSE(vwtest::Picture::near(up.at(outside[i][0], outside[i][1]), frame.second, 24));
        EXPECT_FALSE(vwtest::Picture::near(gone.at(sides[i][0], sides[i][1]), frame.second, 24));
    }
}

// The in-game scene on the sample's own areas and scripts.
class SampleTown : public vwtest::SampleGameTask {
protected:
    std::shared_ptr<CCharacter> mainPlayer() { return g_charMgr->getMainPlayer().lock(); }
    bool inTown() const { return std::string(task->map->fileName).find("town") != std::string::npos; }
};

// A death in the town with a restart point there (a continued game's saved
// spot, as the cut-scene's walk leaves one) starts over at that point, in the
// town, instead of going home.
TEST_F(SampleTown, ADeathInTheTownRestartsAtItsRestartPoint)
{
    continueIn("town", 1000.0f, 700.0f);
    startSample();
    ASSERT_TRUE(playing(600));
    ASSERT_NE(g_mapHolder, nullptr);
    EXPECT_STREQ(g_mapHolder->restartMapName, "town");

    // Killed somewhere else in the town.
    std::shared_ptr<CCharacter> player = mainPlayer();
    ASSERT_NE(player, nullptr);
    player->setPosition(1300.0f, 800.0f, 0.0f);
    player->state = VW_CHARACTER_STATE_DEATH;
    player.reset();
    ASSERT_TRUE(frameUntil([&] { return task->state != GAME_TASK_STATE_PLAY; }, 600));
    ASSERT_TRUE(playing(600));
    frames(30);
    EXPECT_EQ(task->state, GAME_TASK_STATE_PLAY);
    EXPECT_TRUE(inTown()) << task->map->fileName;
    player = mainPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_NE(player->state, VW_CHARACTER_STATE_DEATH);
    EXPECT_FLOAT_EQ(player->x, 1000.0f);
    EXPECT_FLOAT_EQ(player->y, 700.0f);
    // The area was not loaded again: the shrine's darkness is still there.
    EXPECT_EQ(task->map->darknessFilterCount, 4);
}

// A saved game continued in the town: its entry script puts the protagonist
// at the saved spot (the scene's restart point by then), the camera on them,
// and lays the shrine's darkness again; with no spot saved, the crossroads.
struct SavedSpot {
    float x, y, wantX, wantY;
};

class SampleTownContinue : public SampleTown, public ::testing::WithParamInterface<SavedSpot> {};

TEST_P(SampleTownContinue, PutsTheProtagonistAtTheSavedSpotUnderTheCamera)
{
    const SavedSpot c = GetParam();
    continueIn("town", c.x, c.y);
    startSample();
    ASSERT_TRUE(playing(600));
    frames(5);
    ASSERT_TRUE(inTown()) << task->map->fileName;
    const std::shared_ptr<CCharacter> player = mainPlayer();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->resourceId, 2100);
    EXPECT_FLOAT_EQ(player->x, c.wantX);
    EXPECT_FLOAT_EQ(player->y, c.wantY);
    // Centred on them, looking ahead up to 60 pixels the way they face (down).
    EXPECT_FLOAT_EQ(task->map->camera.scrollX, c.wantX - 480.0f);
    EXPECT_GE(task->map->camera.scrollY, c.wantY - 272.0f);
    EXPECT_LE(task->map->camera.scrollY, c.wantY - 272.0f + 60.0f);
    EXPECT_EQ(task->map->darknessFilterCount, 4);
    EXPECT_EQ(flags().get(10300), 1);
}

INSTANTIATE_TEST_SUITE_P(SavedSpots, SampleTownContinue,
    ::testing::Values(SavedSpot{1000.0f, 700.0f, 1000.0f, 700.0f}, SavedSpot{0.0f, 0.0f, 768.0f, 512.0f}));

} // namespace
