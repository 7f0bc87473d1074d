// The map camera on real characters: constant scroll, chase and timed moves,
// following with its look-ahead and bounds, the position offset by movement,
// the sway and shake, reset, and the next area.
#include "../support/WorldTest.h"

#include "framework/Resource/RequestShared.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapListDataBase.h"
#include "world/Map/MapTables.h"
#include "writers/AreaWriter.h"
#include "writers/MapTableWriter.h"

#include <cmath>

namespace {

// Gives each test a fresh map whose camera it sets up directly and then advances by whole updates.
// The checks read the camera's fields after a known number of frames, so most expected values can
// be worked out by hand from the setup.
class MapCameraTest : public worldtest::WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // A continued game: the map opens no area of its own.
        g_gameData->exists = 1;
        map = std::make_unique<CMap>();
    }
    void TearDown() override
    {
        // The map goes first, while the world it was built in still stands. A map list that a test
        // loaded loses one count and its global pointer, so the next test starts without one.
        map.reset();
        if (g_mapListDB)
            g_mapListDB->refs -= 1;
        g_mapListDB = nullptr;
        WorldTest::TearDown();
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            map->update();
    }

    // Puts a character into the world and makes the camera follow it. Directions are laid out as
    // on a number pad: 6 faces right, 3 down and right, 5 nowhere. Callers may drop the result, as
    // the character manager keeps the character too.
    std::shared_ptr<CCharacter> follow(f32 x, f32 y, i32 direction)
    {
        auto c = put(VW_CHARACTER_TYPE_ENEMY, 100);
        c->x = x;
        c->y = y;
        c->direction = direction;
        map->camera.followTarget = 1;
        map->setViewTargetCharacter(c);
        return c;
    }

    std::unique_ptr<CMap> map;
};

TEST_F(MapCameraTest, ConstantScrollStepsDiagonallyOnItsPeriodAndFreezesTheRest)
{
    struct Case {
        i32 direction, period, frames;
        f32 dx, dy;
    };
    // Speed 9: a step of 3 per axis every 2 x period frames at 60 per second.
    for (const Case& c : {Case{3, 2, 4, 3, 3}, Case{1, 2, 8, -6, 6}, Case{7, 1, 2, -3, -3}, Case{9, 3, 5, 0, 0},
             Case{9, 3, 6, 3, -3}, Case{2, 1, 10, 0, 0}, Case{4, 1, 10, 0, 0}, Case{6, 1, 10, 0, 0},
             Case{8, 1, 10, 0, 0}, Case{3, 0, 50, 0, 0}}) {
        // A new map for each case, so that neither the scroll nor the period counter carries over.
        map = std::make_unique<CMap>();
        MapCamera& cam = map->camera;
        map->setCameraMoveMode(2);
        cam.autoScrollSpeed = 9.0f;
        cam.autoScrollDirection = c.direction;
        cam.autoScrollPeriod = c.period;
        // These targets would move the zoom and the offset in other modes; under constant scroll
        // both must keep their starting values.
        cam.zoomTarget = 1.5f;
        cam.offsetTargetY = 40.0f;
        frames(c.frames);
        EXPECT_EQ(cam.scrollX, c.dx) << c.direction << " " << c.period << " " << c.frames;
        EXPECT_EQ(cam.scrollY, c.dy) << c.direction << " " << c.period << " " << c.frames;
        EXPECT_EQ(cam.zoom, 0.8f);
        EXPECT_EQ(cam.offsetY, 0.0f);
        EXPECT_EQ(cam.shakeX, 0.0f);
        EXPECT_EQ(cam.shakeY, 0.0f);
    }
}

TEST_F(MapCameraTest, AConstantScrollOfNegativeOrNoNumberSpeedStaysFinite)
{
    for (f32 speed : {-4.0f, NAN}) {
        map = std::make_unique<CMap>();
        map->setCameraMoveMode(2);
        map->camera.autoScrollSpeed = speed;
        map->camera.autoScrollDirection = 3;
        map->camera.autoScrollPeriod = 1;
        // Six frames at period 1 would hold three steps. The comparison with 0 also catches a
        // scroll that is not a number, since that equals nothing.
        frames(6);
        EXPECT_EQ(map->camera.scrollX, 0.0f);
        EXPECT_EQ(map->camera.scrollY, 0.0f);
    }
}

TEST_F(MapCameraTest, AConstantScrollOfTheLongestPeriodNeverStepsAndCountsWithoutOverflow)
{
    map->setCameraMoveMode(2);
    map->camera.autoScrollSpeed = 4.0f;
    map->camera.autoScrollDirection = 3;
    map->camera.autoScrollPeriod = INT32_MAX;
    // One short of the largest i32: the first update reaches the limit and the next two must stay
    // there instead of wrapping. Twice the period does not fit in an i32, so the count cannot
    // reach a step.
    map->camera.autoScrollCounter = INT32_MAX - 1;
    frames(3);
    EXPECT_EQ(map->camera.autoScrollCounter, INT32_MAX);
    EXPECT_EQ(map->camera.scrollX, 0.0f);
}

TEST_F(MapCameraTest, AChaseStepLongerThanTheLimitIsCutToExactlyTheLimit)
{
    MapCamera& cam = map->camera;
    cam.speedLimit = 5.0f;
    map->setCameraTarget(300.0f, 400.0f); // step (75, 100), length 125
    EXPECT_EQ(cam.scrollX, 300.0f) << "no timed move: the target applies at once";
    // Only the scroll goes back to 0; the target stays at (300, 400). A chase step is a quarter of
    // the way, (75, 100), and the limit scales it by 5 / 125 to (3, 4), keeping its direction.
    cam.scrollX = cam.scrollY = 0.0f;
    frames(1);
    EXPECT_NEAR(cam.scrollX, 3.0f, 1e-5);
    EXPECT_NEAR(cam.scrollY, 4.0f, 1e-5);
    // A limit of 0 means no limit: the next step is a full quarter of the remaining 297, which is
    // 74.25.
    cam.speedLimit = 0.0f;
    frames(1);
    EXPECT_NEAR(cam.scrollX, 3.0f + 297.0f * 0.25f, 1e-4);
}

TEST_F(MapCameraTest, ATimedMoveAndATimedZoomArriveOnTheirLastFrame)
{
    MapCamera& cam = map->camera;
    map->setCameraMoveMode(1);
    // The mode and the frame count come before the target, because a target set with no timed move
    // under way applies at once.
    cam.moveFrames = 4;
    map->setCameraTarget(100.0f, -40.0f);
    cam.zoomMode = 1;
    cam.zoomFrames = 4;
    // Preset 2 is a zoom of 1.5, so half of the four frames cover half of the 0.7 between it and
    // the starting 0.8.
    map->setZoomTargetByType(2);
    frames(2);
    EXPECT_EQ(cam.scrollX, 50.0f);
    EXPECT_EQ(cam.scrollY, -20.0f);
    EXPECT_NEAR(cam.zoom, 0.8f + 0.7f * 0.5f, 1e-6);
    // Three frames more than the moves need: both must stop on their targets and not run past
    // them.
    frames(5);
    EXPECT_EQ(cam.scrollX, 100.0f);
    EXPECT_EQ(cam.zoom, 1.5f);
    // Presets outside 0 to 4 change nothing; a fixed zoom ignores the presets.
    for (i32 preset : {-1, 5, 1000}) {
        map->setZoomTargetByType(preset);
        EXPECT_EQ(cam.zoomTarget, 1.5f);
    }
    cam.zoomFixed = 1;
    map->setZoomTargetByType(0);
    EXPECT_EQ(cam.zoomTarget, 1.5f);
}

TEST_F(MapCameraTest, ANewMapSwaysBetweenMinusFiveAndFive)
{
    const MapCamera& cam = map->camera;
    // The first stroke covers only half the swing, from 0 to -5, and ends on update 121. Each
    // later stroke crosses the whole 10 and takes 240 updates, so the far end comes at 121 + 240 =
    // 361.
    frames(120);
    EXPECT_LT(cam.shakeY, 0.0f);
    EXPECT_GT(cam.shakeY, -5.0f);
    frames(1);
    EXPECT_EQ(cam.shakeY, -5.0f) << "update 121";
    frames(240);
    EXPECT_EQ(cam.shakeY, 5.0f) << "update 361";
    frames(240);
    EXPECT_EQ(cam.shakeY, -5.0f);
    EXPECT_EQ(cam.shakeX, 0.0f);
}

TEST_F(MapCameraTest, TheSquareSwayGoesRoundItsFourCorners)
{
    map->setShakeMode(1);
    const MapCamera& cam = map->camera;
    frames(121);
    EXPECT_EQ(cam.shakeX, -5.0f);
    EXPECT_EQ(cam.shakeY, -5.0f);
    // Each leg changes one axis by 10 and leaves the other alone. The last corner is the one the
    // sway reached first, which closes the round.
    const f32 corners[][2] = {{-5, 5}, {5, 5}, {5, -5}, {-5, -5}};
    for (const auto& corner : corners) {
        frames(240);
        EXPECT_EQ(cam.shakeX, corner[0]);
        EXPECT_EQ(cam.shakeY, corner[1]);
    }
}

TEST_F(MapCameraTest, AShakeWithADecayStopsByItselfAndOneWithoutRunsOn)
{
    MapCamera& cam = map->camera;
    // Sets the mode, amplitude and counters afresh, so the second run does not inherit the stopped
    // state the first one ends in and differs from it only in the decay.
    auto start = [&](f32 decay) {
        map->setShakeMode(3);
        cam.shakeAxis = 1;
        cam.shakeAmplitude = 8.0f;
        cam.shakeDecay = decay;
        cam.shakePeriod = 8; // strokes of 4 frames, the first of 2
        cam.shakeCount = 0;
        cam.shakeTime = 5;
    };
    start(1.0f);
    frames(1);
    EXPECT_EQ(cam.shakeTargetY, -8.0f) << "the first stroke goes to -a";
    frames(2);
    EXPECT_EQ(cam.shakeY, -8.0f);
    EXPECT_EQ(cam.shakeTargetY, 8.0f) << "the target is chosen before the decay";
    EXPECT_EQ(cam.shakeAmplitude, 7.0f) << "8 - 1 x 1 x 1";
    EXPECT_EQ(cam.shakeTime, 2);
    frames(40);
    EXPECT_EQ(cam.shakeMode, 0) << "the amplitude fell below 1";
    EXPECT_EQ(cam.shakeY, 0.0f);
    EXPECT_EQ(cam.shakeTime, 0);

    start(0.0f);
    // About a hundred strokes of 4 frames: without a decay the amplitude must still be exactly 8
    // and the mode unchanged.
    frames(400);
    EXPECT_EQ(cam.shakeMode, 3);
    EXPECT_EQ(cam.shakeAmplitude, 8.0f);
    EXPECT_LE(std::fabs(cam.shakeY), 8.0f);
    EXPECT_EQ(cam.shakeX, 0.0f);
}

TEST_F(MapCameraTest, FollowingLooksAheadSmoothlyOrAtOnceAndTruncatesTheLead)
{
    struct Case {
        i32 leadTime;
        f32 leadX, targetX;
    };
    // Facing right (6), distance 60: 60 / 6 = 10 per frame, or 60 at once.
    for (const Case& c : {Case{6, 10.0f, 1000.0f - 480.0f + 10.0f}, Case{0, 60.0f, 1000.0f - 480.0f + 60.0f},
             Case{7, 60.0f / 7.0f, 1000.0f - 480.0f + 8.0f}}) {
        map = std::make_unique<CMap>();
        follow(1000.0f, 600.0f, 6);
        map->camera.leadTime = c.leadTime;
        frames(1);
        EXPECT_NEAR(map->camera.leadX, c.leadX, 1e-5) << c.leadTime;
        EXPECT_EQ(map->camera.targetX, c.targetX) << c.leadTime;
        EXPECT_EQ(map->camera.targetY, 600.0f - 272.0f);
    }
}

TEST_F(MapCameraTest, ADeletedFollowTargetFreezesTheScrollButNotTheZoom)
{
    auto c = follow(1000.0f, 600.0f, 2);
    frames(3);
    const f32 x = map->camera.scrollX, y = map->camera.scrollY;
    // The manager's entry and the test's own pointer must both go, or the character would live on
    // and still be followed.
    g_charMgr->remove(c->type, c->id);
    c.reset();
    map->camera.zoomTarget = 1.0f;
    frames(5);
    EXPECT_EQ(map->camera.scrollX, x);
    EXPECT_EQ(map->camera.scrollY, y);
    EXPECT_GT(map->camera.zoom, 0.95f);
    // With following off the camera chases its last target again. Three frames were too few to
    // reach it, so the scroll has to move.
    map->camera.followTarget = 0;
    frames(1);
    EXPECT_NE(map->camera.scrollX, x);
}

TEST_F(MapCameraTest, BoundsHoldTheTargetOnlyWhileThePlayerIsOutInTheOpen)
{
    auto player = putMainPlayer();
    follow(3000.0f, 100.0f, 5);
    MapCamera& cam = map->camera;
    // Unbounded, the target is (3000 - 480, 100 - 272) = (2520, -172), with no lead in direction
    // 5. The upper x bound cuts it to 2000, while a lower bound of 0 counts as none and lets y
    // stay negative.
    cam.boundsMin = {600.0f, 0.0f, 0.0f}; // y: no lower bound
    cam.boundsMax = {2000.0f, 50.0f, 0.0f};
    frames(1);
    EXPECT_EQ(cam.targetX, 2000.0f);
    EXPECT_EQ(cam.targetY, -172.0f) << "below a bound of 0 nothing holds it";
    cam.boundsMin.y = 10.0f;
    frames(1);
    EXPECT_EQ(cam.targetY, 10.0f);
    // A refuge level other than 0 lifts the bounds, so the target returns to its unbounded place.
    player->refugeLevel = 1;
    frames(1);
    EXPECT_EQ(cam.targetX, 2520.0f);
    EXPECT_EQ(cam.targetY, -172.0f);
}

TEST_F(MapCameraTest, ResetPutsTheCameraOnTheFollowedCharacterWithTheWholeLead)
{
    map->reset();
    EXPECT_EQ(map->camera.scrollX, 0.0f) << "nothing followed: nothing happens";
    follow(1000.0f, 600.0f, 3);
    MapCamera& cam = map->camera;
    // Leaves a timed move half done and the zoom short of its target; the reset must drop the
    // first and finish the second at once.
    cam.moveFrames = 30;
    cam.moveCounter = 12;
    cam.zoomTarget = 1.02f;
    map->reset();
    EXPECT_FLOAT_EQ(cam.scrollX, 520.0f + 0.7071f * 60.0f) << "not truncated";
    EXPECT_FLOAT_EQ(cam.scrollY, 328.0f + 0.7071f * 60.0f);
    EXPECT_EQ(cam.leadX, cam.leadTargetX);
    EXPECT_EQ(cam.zoom, 1.02f);
    EXPECT_EQ(cam.moveFrames, 0);
    EXPECT_EQ(cam.moveCounter, 0);
}

TEST_F(MapCameraTest, AnOffsetByMovementFollowsTheScrollAndGivesUpBackwards)
{
    MapCamera& cam = map->camera;
    map->setCameraMoveMode(1); // timed with 0 frames: the scroll jumps to the target
    // The offset goes from 0 to -100 over 200 pixels of scroll to the right: at 50 a quarter is
    // done, -25. Scrolling left gives 0, and 400 is past the end, so the offset stops at -100.
    map->setCameraOffsetYByMoveX(-100, 0, 200);
    map->setCameraTarget(50.0f, 0.0f);
    frames(1);
    EXPECT_EQ(cam.offsetY, -25.0f);
    map->setCameraTarget(-50.0f, 0.0f);
    frames(1);
    EXPECT_EQ(cam.offsetY, 0.0f) << "the wrong side of its start";
    map->setCameraTarget(400.0f, 0.0f);
    frames(1);
    EXPECT_EQ(cam.offsetY, -100.0f) << "limited to the whole change";
    map->endCameraOffsetByMove(-100.0f);
    EXPECT_EQ(cam.offsetMoveX, 0.0f);

    // Vertically: half way, then backwards, then back to the start in 30 frames.
    map->setCameraTarget(400.0f, 0.0f);
    // The first argument is the offset to reach, not a change: from -100 to -40 over 80 pixels
    // upward, half the way gives -70. Scrolling down past the start cancels the movement and turns
    // it into a timed return to -100.
    map->setCameraOffsetYByMoveY(-40, 0, -80);
    EXPECT_EQ(cam.offsetReturnY, -100.0f);
    map->setCameraTarget(400.0f, -40.0f);
    frames(1);
    EXPECT_EQ(cam.offsetY, -70.0f);
    map->setCameraTarget(400.0f, 10.0f);
    frames(1);
    EXPECT_EQ(cam.offsetMoveY, 0.0f);
    EXPECT_EQ(cam.offsetTargetY, -100.0f);
    EXPECT_EQ(cam.offsetFrames, 30);
    frames(30);
    EXPECT_EQ(cam.offsetY, -100.0f);
    EXPECT_EQ(map->getCameraOffsetY(), -100.0f);
    cam.offsetEnable = 0;
    EXPECT_EQ(map->getCameraOffsetY(), 0.0f);
}

TEST_F(MapCameraTest, AnOffsetByMovementGoesAllTheWayWhenTheScrollDoes)
{
    MapCamera& cam = map->camera;
    map->setCameraMoveMode(1);
    map->setCameraOffsetYByMoveY(60, 0, 100);
    // The scroll passes the 100 pixels asked for, so the offset arrives at exactly 60 and the
    // movement counts as finished.
    map->setCameraTarget(0.0f, 150.0f);
    frames(1);
    EXPECT_EQ(cam.offsetY, 60.0f);
    EXPECT_EQ(cam.offsetMoveY, 0.0f);
    EXPECT_EQ(cam.offsetStartY, 0.0f) << "the return point";
    // A timed change with no movement.
    map->setCameraOffsetYByMoveX(0, 10, 0);
    frames(5);
    EXPECT_EQ(cam.offsetY, 30.0f);
}

TEST_F(MapCameraTest, ATimedOffsetRestartsTheScrollLayersOnceWhenItArrives)
{
    MapCamera& cam = map->camera;
    g_mapMgr->cameraScroll = 1;
    map->setCameraOffsetYByMoveX(-30, 3, 0);
    g_mapMgr->cameraScroll = 1;
    cam.offsetNotified = 0;
    // 5 is only a marker: it stays until the offset arrives on the third frame, when the layers'
    // last camera position is cleared. Setting it again afterwards shows that later frames leave
    // it alone.
    g_mapMgr->lastCameraX = 5.0f;
    frames(2);
    EXPECT_EQ(g_mapMgr->lastCameraX, 5.0f);
    frames(1);
    EXPECT_EQ(cam.offsetY, -30.0f);
    EXPECT_EQ(cam.offsetNotified, 1);
    EXPECT_EQ(g_mapMgr->lastCameraX, CMapMgr::kNoCamera) << "the layers started over";
    g_mapMgr->lastCameraX = 5.0f;
    frames(3);
    EXPECT_EQ(g_mapMgr->lastCameraX, 5.0f) << "once";
}

TEST_F(MapCameraTest, TheNextAreaKnowsWhetherItIsAnotherMap)
{
    tools::MapListEntry town, home;
    town.id = 1000;
    town.name = "town";
    home.id = 1002;
    home.name = "home";
    writeData("MapListDataBase.dat", tools::writeMapList({town, home}));
    loadMapListDataBase();
    // A failed load ends the wait as well.
    ASSERT_TRUE(stepUntil([] { return mapListDataBaseLoaded() || mapListDataBaseFailed(); }));
    // The current map is town, so going to town.vlwk is no change of map, while home.vlwk is one.
    // A number above 0 is added to the entry name, as in entry_3; 0 adds nothing.
    g_mapMgr->mapId = 1000;
    map->setNextMap("town.vlwk", "entry", 3);
    EXPECT_EQ(map->mapChanges, 0);
    EXPECT_STREQ(map->nextMapName, "town.vlwk");
    EXPECT_STREQ(map->nextMapEntry, "entry_3");
    map->setNextMap("home.vlwk", "door", 0);
    EXPECT_EQ(map->mapChanges, 1);
    EXPECT_STREQ(map->nextMapEntry, "door");
    // Names are cut to 31 characters. The entry is already too long on its own, so nothing of its
    // number remains.
    const std::string longName(40, 'a');
    map->setNextMap(longName.c_str(), longName.c_str(), 7);
    EXPECT_EQ(std::string(map->nextMapName), longName.substr(0, 31));
    EXPECT_EQ(std::string(map->nextMapEntry), longName.substr(0, 31));

    // Without a file name there is nowhere to go, so the change is refused and the old entry name
    // is cleared.
    map->setNextMap(nullptr, nullptr, -1);
    EXPECT_FALSE(map->changeToNextMap());
    EXPECT_STREQ(map->nextMapEntry, "");
    // The area must exist on disk before the change, which opens it and leaves the loader waiting
    // at its walls.
    writeData("home.vlwk", tools::writeArea(tools::AreaDescription{}));
    map->setNextMap("home.vlwk", nullptr, -1);
    EXPECT_TRUE(map->changeToNextMap());
    EXPECT_STREQ(map->fileName, "gamedata/home.vlwk");
    EXPECT_EQ(map->loadState, kMapReadWalls);
}

} // namespace
