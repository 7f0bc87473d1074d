// The player's death: the hold on the display's first frame by death type,
// the sound, the restart when the display stops (or after the hold without
// one), where the restart puts the player, and the death counter.
#include "flow/Game/GameTaskWorld.h"

#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

namespace {

using namespace gametasktest;

// Puts a live player in town with a known restart point, then lets each test kill it and count
// frames. begin() must come before kill(), and the death is handled by the next frame(), not by
// kill() itself.
class Death : public GameTaskWorld {
protected:
    void SetUp() override
    {
        GameTaskWorld::SetUp();
        // These are the two areas other than town that a restart can lead to; each needs a script
        // function of its own name when the game enters it.
        addChunk("other", "function other()\nend\n");
        addChunk("home", "function home()\nend\n");
    }
    void begin(bool withDisplay)
    {
        // The numbers run alongside the death types: type 1 shows animation 11 and type 4 shows
        // 14.
        if (withDisplay)
            loadDisplayFile(6070, {11, 12, 13, 14, 15});
        start();
        player = makePlayer(200.0f, 200.0f);
        ASSERT_TRUE(playing());
        // The point differs from the starting place at 200, 200, so a restart that fails to move
        // the player is noticed. The area name is filled in from the current area, which the next
        // line checks.
        g_mapHolder->setRestartPoint(-1, 300.0f, 320.0f);
        ASSERT_EQ(std::string(g_mapHolder->restartMapName), "town");
        world->stopSounds();
    }
    void TearDown() override
    {
        // The test's share of the player is given up while the world it belongs to still exists.
        player.reset();
        GameTaskWorld::TearDown();
    }
    // The type has to be in place before the next frame sees the death state, since hold, sound
    // and animation are chosen from it.
    void kill(i32 type)
    {
        g_charMgr->playerDeathType = type;
        player->state = VW_CHARACTER_STATE_DEATH;
    }
    // Frames until the restart has asked for a state or sent the player home.
    int framesToRestart(int most = 200)
    {
        // Two conditions end the wait because going home leaves requestedState at -1 and shows
        // itself only in nextMapName. The result is 0 if the restart has already happened, and
        // `most` if it does not come in time.
        int n = 0;
        while (n < most && task->requestedState < 0 && task->map->nextMapName[0] == '\0') {
            frame();
            ++n;
        }
        return n;
    }
    // Lets playing(10) report on sound `id` too, by sharing the loaded data of sound 10.
    void hearAs(i32 id) { g_gameSoundMgr->preloaded[id] = g_gameSoundMgr->preloaded[10]; }

    std::shared_ptr<CCharacter> player;
};

TEST_F(Death, TypeOneHoldsFrameZeroOfAnimationElevenForATwentiethOfAMinuteThenPlaysAndRestartsWhenItStops)
{
    begin(true);
    kill(1);
    int held = 0;
    bool stoppedBefore = false;
    for (int i = 0; i < 200 && task->requestedState < 0; ++i) {
        // Sampled before the frame, so after the loop it tells whether the display had already
        // stopped when the restarting frame began.
        stoppedBefore = task->deathAnim && task->deathAnim->stopped;
        frame();
        ASSERT_NE(task->deathAnim, nullptr);
        EXPECT_EQ(task->deathAnim->animationId, 11u);
        if (task->deathAnim->speed == 0.0f) {
            EXPECT_EQ(task->deathAnim->frame, 0.0f);
            ++held;
        }
    }
    EXPECT_EQ(held, 20) << "a third of 60 frames";
    EXPECT_TRUE(stoppedBefore) << "the restart came on the frame that found the display stopped";
    EXPECT_EQ(task->requestedState, GAME_TASK_STATE_MAP_ENTER) << "the same area";
    EXPECT_EQ(player->state, VW_CHARACTER_STATE_ACTIVE);
    EXPECT_EQ(player->x, 300.0f);
    EXPECT_EQ(player->y, 320.0f);
    EXPECT_EQ(task->deathDelayFrames, 0);
    // The restart only asks for the state; the next frame switches to it and drops the display.
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_ENTER);
    EXPECT_EQ(task->deathAnim, nullptr);
    EXPECT_TRUE(playing());
}

// A hold of n frames restarts on frame n + 1: type 1 holds 20 and restarts on 21, type 2 holds 10
// and restarts on 11, types 3 and 4 restart on the first frame. Type 9 stands for an unknown type,
// with no hold and no sound.
struct TypeCase {
    i32 type;
    int restartFrame; // the frame (from 1) the restart runs on
    i32 sound;        // -1: none
};

class DeathTypes : public Death, public ::testing::WithParamInterface<TypeCase> {};

// Without "ch6070.pxd", or with a type whose animation is missing, the
// restart comes once the hold is over, and the first frame's work runs once.
TEST_P(DeathTypes, WithoutADisplayTheRestartComesAfterTheHold)
{
    begin(false);
    for (i32 id : {330, 396, 397, 80, 398})
        hearAs(id);
    kill(GetParam().type);
    frame();
    EXPECT_EQ(world->playing(10) > 0, GetParam().sound >= 0);
    // Silence after the first frame means that anything heard at the end was started again during
    // the hold.
    world->stopSounds();
    const int rest = framesToRestart();
    // The frame already run counts as one. For type 3 framesToRestart() returns 0, which gives 1.
    EXPECT_EQ(1 + rest, GetParam().restartFrame);
    EXPECT_EQ(world->playing(10), 0) << "the first frame's sound played once";
    EXPECT_EQ(task->requestedState, GAME_TASK_STATE_MAP_ENTER);
}

INSTANTIATE_TEST_SUITE_P(Types, DeathTypes,
    ::testing::Values(TypeCase{1, 21, 330}, TypeCase{0, 21, 330}, TypeCase{2, 11, 396}, TypeCase{3, 1, 397},
        TypeCase{4, 1, 80}, TypeCase{5, 21, 398}, TypeCase{9, 1, -1}),
    [](const ::testing::TestParamInfo<TypeCase>& info) { return "Type" + std::to_string(info.param.type); });

TEST_F(Death, TypesThreeAndFourPlayAtOnceWithTheirAnimations)
{
    begin(true);
    kill(4);
    frame();
    ASSERT_NE(task->deathAnim, nullptr);
    EXPECT_EQ(task->deathAnim->animationId, 14u);
    // Normal speed on the very first frame shows there is no hold; type 1 would still be at speed
    // 0 here.
    EXPECT_EQ(task->deathAnim->speed, 1.0f);
    EXPECT_EQ(task->deathAnim->autoContinue, 1);
}

// A restart has three outcomes: the same area asks for MAP_ENTER and names no map, another area
// asks for PLAY and names that map, and an unusable point asks for no state but names home.
struct PointCase {
    const char* name;
    f32 x, y;
    const char* area; // the restart point's area name
    i32 requested;
    const char* nextMap;
    const char* nextEntry;
    i32 mapId; // where the game goes on
};

class RestartPoint : public Death, public ::testing::WithParamInterface<PointCase> {};

TEST_P(RestartPoint, PutsThePlayerBackOrSendsItHome)
{
    begin(false);
    const PointCase& c = GetParam();
    // Overwrites the valid point from begin(). Death type 3 is used below because it restarts
    // within a single frame.
    g_mapHolder->restartX = c.x;
    g_mapHolder->restartY = c.y;
    std::snprintf(g_mapHolder->restartMapName, sizeof g_mapHolder->restartMapName, "%s", c.area);
    kill(3);
    frame();
    EXPECT_EQ(task->requestedState, c.requested);
    EXPECT_EQ(std::string(task->map->nextMapName), c.nextMap);
    EXPECT_EQ(std::string(task->map->nextMapEntry), c.nextEntry);
    // The game enters the right area.
    EXPECT_TRUE(frameUntil([&] { return task->state == GAME_TASK_STATE_MAP_ENTER && g_mapMgr->mapId == c.mapId; }));
}

// A coordinate of 0 or below counts as no point, as does an empty area name, and each of these
// alone is enough to send the player home.
INSTANTIATE_TEST_SUITE_P(Points, RestartPoint,
    ::testing::Values(PointCase{"SameArea", 300, 320, "town", GAME_TASK_STATE_MAP_ENTER, "", "", kTown},
        PointCase{"AnotherArea", 300, 320, "other", GAME_TASK_STATE_PLAY, "other.vlwk", "other", kOther},
        PointCase{"NoX", 0, 320, "town", -1, "home.vlwk", "home", kHome},
        PointCase{"NegativeY", 300, -5, "town", -1, "home.vlwk", "home", kHome},
        PointCase{"NoAreaName", 300, 320, "", -1, "home.vlwk", "home", kHome}),
    [](const ::testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

TEST_F(Death, TheTwentiethFiftiethAndEightiethDeathsUnlockOnceAndTheCounterStopsAtEighty)
{
    begin(false);
    CTrophyBlock& trophies = *g_gameData->achievements;
    struct Case {
        i32 before, after;
        u8 marks[3]; // achievements 22, 23, 24
    };
    // The rows depend on their order, since marks stay set in the one trophy block: the mark
    // earned at 20 is still expected at 50 and 80. The last row starts at 80 and must not reach
    // 81.
    const Case cases[] = {
        {18, 19, {0, 0, 0}},
        {19, 20, {1, 0, 0}},
        {49, 50, {1, 1, 0}},
        {79, 80, {1, 1, 1}},
        {80, 80, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        trophies.setCounter(CGameTask::kDeathCounter, c.before);
        kill(3);
        frame();
        ASSERT_EQ(task->requestedState, GAME_TASK_STATE_MAP_ENTER);
        EXPECT_EQ(trophies.counter(CGameTask::kDeathCounter), c.after);
        EXPECT_EQ(trophies.mark(22), c.marks[0]);
        EXPECT_EQ(trophies.mark(23), c.marks[1]);
        EXPECT_EQ(trophies.mark(24), c.marks[2]);
        // The restart has to finish and play resume before the next row can kill the player again.
        ASSERT_TRUE(playing());
    }
}

TEST_F(Death, TheRestartRepairsFlagsAndBringsTheDogBackInTheSameArea)
{
    begin(false);
    for (i32 f : {10, 11, 20151, 20176, 20010, 20060})
        flags().set(f, 1);
    flags().set(20, 1);
    // A filter other than 0 is needed for the clearing to be visible.
    task->map->camera.filterType = 4;
    kill(3);
    frame();
    for (i32 f : {10, 11, 20151, 20176, 20010, 20060})
        EXPECT_EQ(flags().get(f), 0) << f;
    // The test did not set this flag, so the restart must have.
    EXPECT_EQ(flags().get(19176), 1);
    EXPECT_EQ(task->map->camera.filterType, 0) << "flag 20060 clears the filter";
    // Nothing in the test placed this gimmick; it exists because the restart created it.
    EXPECT_TRUE(g_charMgr->existsResourceId(VW_CHARACTER_TYPE_GIMMICK, 49251));
    EXPECT_EQ(g_charMgr->stamina, 1440);
}

} // namespace
