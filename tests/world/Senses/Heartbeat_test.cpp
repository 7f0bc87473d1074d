// The heartbeat: levels and directions by distance, holding and forcing, the
// beat table and its rings, the loop sound, and the sonar marks of enemies.
#include "../support/WorldTest.h"

#include <gtest/gtest.h>

#include <vector>

using namespace worldtest;
using Plum::Sound::g_sndMgr;

namespace {

// Drives the heartbeat through updateHeartbeat, one call for each frame, and reads the level,
// direction, beat, rings, marks and loop sound from the shared managers. A level is either
// measured from the enemies around the player or forced for a number of frames; it then selects
// the beat and the loop. A measured level is held for 30 frames, so cases that need a fresh
// measurement at once call measure. Rings and marks also need the pulse animation file, which
// loadPulses provides.
class Heartbeat : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        player = put(VW_CHARACTER_TYPE_PLAYER, 2000);
    }
    // Setting heartBeatFlag makes the enemy a danger; with the flag at 0 it is ignored at any
    // distance.
    std::shared_ptr<CCharacter> enemyAt(f32 x, f32 y, f32 radius = 20.0f)
    {
        auto e = put(VW_CHARACTER_TYPE_ENEMY, 100);
        e->x = x;
        e->y = y;
        e->hitRadius = radius;
        e->heartBeatFlag = 1;
        return e;
    }
    // One update that measures, whatever the hold.
    void measure()
    {
        // The hold lasts 30 frames, so a count of 31 lets the next update measure.
        g_charMgr->heartBeatLevelFrames = 31;
        g_charMgr->updateHeartbeat();
    }
    // A positive frame count runs down to 0, a negative one stays as it is, and a negative level
    // forces nothing.
    void force(i32 level, i32 direction, i32 frames)
    {
        g_charMgr->heartBeatFixLevel = level;
        g_charMgr->heartBeatFixDirection = direction;
        g_charMgr->heartBeatFixFrames = frames;
    }
    // Animation 101 is used for the rings and 100 for the marks on enemies.
    void loadPulses() { g_charMgr->pulseAnimFile = loadAnimationFile("ch6100.pxd", {"6100"}, {100, 101}); }
    void preloadLoops()
    {
        // The sound id is the level plus 3: level 1 plays 4 and level 3 plays 6. With the sounds
        // already in place, a loop is there to check right after one update.
        for (i32 id : {4, 5, 6}) {
            RefPtr<Plum::Sound::CSndRes> res;
            g_sndMgr->createFromHandle(res, soundtest::residentHandle(sound), 0);
            g_gameSoundMgr->preloaded[id] = {res, {}};
        }
    }
    // The playing loop of the heartbeat as (sound id, volume); (-1, -1) for none.
    std::pair<i32, i32> heartLoop() const
    {
        // heartBeatSe is the key of the running loop. A loop that is fading out is kept in
        // fadingLoops instead, so it is not found here.
        auto it = g_gameSoundMgr->loops.find(g_charMgr->heartBeatSe);
        if (it == g_gameSoundMgr->loops.end())
            return {-1, -1};
        return {it->second->soundId, it->second->volume};
    }
    // The newest fading loop is at the back, so this gives the fade length of the loop stopped
    // last, or -1 when none is fading.
    i32 lastFade() const
    {
        return g_gameSoundMgr->fadingLoops.empty() ? -1 : g_gameSoundMgr->fadingLoops.back()->fadeFramesLeft;
    }

    std::shared_ptr<CCharacter> player;
    const std::vector<u8> sound = soundtest::ogg(4410);
};

TEST_F(Heartbeat, LevelAndDirectionFollowTheNearestDanger)
{
    struct Row {
        f32 dx, dy;
        u8 flag, hidden;
        i32 level, direction;
    };
    // Directions follow the number pad: 6 right, 4 left, 8 up, 2 down. At (700, 400) the larger x
    // offset gives 6. The outer band is not a circle: that enemy is about 806 px away and gives
    // level 1, while one only 470 px straight below gives 0. Without danger the direction is 2,
    // the same as for an enemy below, so only the level tells them apart.
    const Row rows[] = {
        {165, 0, 1, 0, 3, 6},
        {-165, 0, 1, 0, 3, 4},
        {0, -100, 1, 0, 3, 8},
        {0, 100, 1, 0, 3, 2},
        {300, 0, 1, 0, 2, 6},
        {700, 400, 1, 0, 1, 6},
        {830, 0, 1, 0, 0, 2},
        {0, 470, 1, 0, 0, 2},
        {10, 0, 0, 0, 0, 2}, // not a danger however near
        {10, 0, 1, 1, 0, 2}, // hidden
    };
    auto enemy = enemyAt(0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << "," << row.dy);
        enemy->x = row.dx;
        enemy->y = row.dy;
        enemy->heartBeatFlag = row.flag;
        enemy->hidden = row.hidden;
        // Clears the level and hold left by the row before, so each row is measured from the same
        // start.
        g_charMgr->resetHeartbeat();
        measure();
        EXPECT_EQ(g_charMgr->heartBeatLevel, row.level);
        EXPECT_EQ(g_charMgr->heartBeatDirection, row.direction);
    }

    // With no player at all there is no danger.
    g_charMgr->remove(VW_CHARACTER_TYPE_PLAYER, player->id);
    enemy->x = 10;
    enemy->heartBeatFlag = 1;
    enemy->hidden = 0;
    g_charMgr->resetHeartbeat();
    measure();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 0);
}

TEST_F(Heartbeat, TheNearestBandTakesTheLastEnemyTheOthersTheFirst)
{
    // Both enemies are 100 px away. Direction 8 is that of b, the one added last.
    auto a = enemyAt(100, 0);
    auto b = enemyAt(0, -100);
    measure();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 3);
    EXPECT_EQ(g_charMgr->heartBeatDirection, 8);

    // At 250 px both are in the level 2 band, where the first enemy, a, gives direction 6.
    a->x = 250;
    b->y = -250;
    measure();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 2);
    EXPECT_EQ(g_charMgr->heartBeatDirection, 6);
}

TEST_F(Heartbeat, ANewLevelHoldsForThirtyFramesAndRisingBeatsAtOnce)
{
    auto enemy = enemyAt(300, 0);
    measure();
    ASSERT_EQ(g_charMgr->heartBeatLevel, 2);
    // The enemy is in the top band from here on, but the hold keeps level 2 for 30 more updates.
    enemy->x = 100;
    for (i32 k = 1; k <= 30; ++k) {
        g_charMgr->updateHeartbeat();
        ASSERT_EQ(g_charMgr->heartBeatLevel, 2) << k;
    }
    // The 31st update after the change measures; the rise beats in the same update.
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 3);
    EXPECT_EQ(g_charMgr->heartBeatFrame, 1);
    EXPECT_FLOAT_EQ(g_charMgr->beatScale, 0.9638554f);

    // A fall keeps the running beat.
    for (i32 i = 0; i < 10; ++i)
        g_charMgr->updateHeartbeat();
    // The rise started a new beat at frame 1. After the fall the frame must go on by one and not
    // start again at 1.
    const i32 before = g_charMgr->heartBeatFrame;
    enemy->x = 300;
    measure();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 2);
    EXPECT_EQ(g_charMgr->heartBeatFrame, before + 1);
}

TEST_F(Heartbeat, EachLevelBeatsOnItsPeriodWithItsPulse)
{
    loadPulses();
    struct Row {
        i32 forced, level, period;
        f32 first;
        i32 peakFrame;
        f32 peak;
    };
    // A forced level above the top beats as the top level.
    const Row rows[] = {
        {1, 1, 61, 0.9756098f, 6, 1.0057832f},
        {2, 2, 45, 0.9756098f, 6, 1.0075567f},
        {3, 3, 25, 0.9638554f, 5, 1.0075567f},
        {7, 3, 25, 0.9638554f, 5, 1.0075567f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.forced);
        g_charMgr->resetHeartbeat();
        // The negative frame count keeps the level forced through all three periods.
        force(row.forced, 2, -1);
        std::vector<i32> ringFrames;
        for (i32 n = 1; n <= 3 * row.period; ++n) {
            g_charMgr->updateHeartbeat();
            ASSERT_EQ(g_charMgr->heartBeatLevel, row.level);
            // Turns the update number into a frame of the beat, counted from 1. With period 25,
            // update 25 is frame 25 and update 26 is frame 1 again.
            const i32 beat = (n - 1) % row.period + 1;
            // A scale of -1 with alpha 0.75 is what frames without an entry of their own must
            // show.
            f32 scale = -1.0f;
            f32 alpha = 0.75f;
            if (beat == 1)
                scale = row.first;
            else if (beat == 3)
                scale = 0.9803922f;
            else if (beat == row.peakFrame) {
                scale = row.peak;
                alpha = 0.86f;
            }
            ASSERT_FLOAT_EQ(g_charMgr->beatScale, scale) << n;
            ASSERT_FLOAT_EQ(g_charMgr->beatAlpha, alpha) << n;
            // Rings come on every beat and, with sensing off, go on the next update.
            ASSERT_EQ(g_charMgr->pulseRings.size(), beat == 1 ? 1u : 0u) << n;
            if (beat == 1)
                ringFrames.push_back(n);
        }
        // For period 25 the rings come on updates 1, 26 and 51.
        EXPECT_EQ(ringFrames, (std::vector<i32>{1, 1 + row.period, 1 + 2 * row.period}));
        ASSERT_TRUE(g_charMgr->pulseRings.empty());
    }
}

TEST_F(Heartbeat, TheLoopSoundFollowsLevelDirectionAndFlag)
{
    preloadLoops();
    force(3, 6, -1);
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(heartLoop(), (std::pair<i32, i32>{6, 255}));
    EXPECT_TRUE(g_gameSoundMgr->fadingLoops.empty());

    // The restarted loop has the same sound id and volume, so only a new key shows that it was
    // restarted.
    const i32 first = g_charMgr->heartBeatSe;
    force(3, 4, -1); // the direction alone restarts it
    g_charMgr->updateHeartbeat();
    EXPECT_NE(g_charMgr->heartBeatSe, first);
    EXPECT_EQ(heartLoop(), (std::pair<i32, i32>{6, 255}));
    // A loop replaced by another fades over 3 frames; one that stops with nothing after it fades
    // over 15.
    EXPECT_EQ(lastFade(), 3);

    force(1, 4, -1);
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(heartLoop(), (std::pair<i32, i32>{4, 255}));

    force(0, 2, -1);
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->heartBeatSe, -1);
    EXPECT_EQ(lastFade(), 15);

    // A level above the top plays the top level's loop.
    force(7, 2, -1);
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(heartLoop(), (std::pair<i32, i32>{6, 255}));

    // With the flag off no loop is started, whatever the level. The change to level 2 still has to
    // fade out the loop that level 7 started.
    g_charMgr->heartBeatSeFlag = 0;
    for (i32 level : {2, 3, 1}) {
        const size_t fading = g_gameSoundMgr->fadingLoops.size();
        force(level, 2, -1);
        g_charMgr->updateHeartbeat();
        EXPECT_EQ(g_charMgr->heartBeatSe, -1);
        EXPECT_TRUE(g_gameSoundMgr->loops.empty());
        if (level == 2) { // only the first change has a loop left to fade
            EXPECT_EQ(g_gameSoundMgr->fadingLoops.size(), fading + 1);
            EXPECT_EQ(lastFade(), 15);
        }
    }
}

TEST_F(Heartbeat, AForcedLevelLastsItsFramesThenMeasures)
{
    // At 2000 px the enemy is outside every band, so a measurement gives level 0 and direction 2,
    // both different from the forced values.
    enemyAt(2000, 0);
    force(3, 4, 60);
    for (i32 n = 1; n <= 60; ++n) {
        g_charMgr->updateHeartbeat();
        ASSERT_EQ(g_charMgr->heartBeatLevel, 3) << n;
        ASSERT_EQ(g_charMgr->heartBeatDirection, 4) << n;
    }
    EXPECT_EQ(g_charMgr->heartBeatFixFrames, 0);
    // Once the forced frames are used up, the very next update measures; the 30-frame hold does
    // not delay it.
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 0);
    EXPECT_EQ(g_charMgr->heartBeatDirection, 2);

    // A negative count keeps it until reset; a negative level forces nothing.
    force(2, 8, -5);
    for (i32 n = 0; n < 100; ++n)
        g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 2);
    EXPECT_EQ(g_charMgr->heartBeatFixFrames, -5);
    force(-1, 8, -5);
    // The level is held for 30 updates after the forcing ends, so the 31st is the first sure to
    // have measured.
    for (i32 n = 0; n < 31; ++n)
        g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 0);
}

TEST_F(Heartbeat, RingsMarkTheEnemiesTheirFrontsPassWhileSensing)
{
    loadPulses();
    // Level 0 brings no beats, so the ring added by hand is the only one in the list.
    force(0, 2, -1);
    g_charMgr->updateHeartbeat();
    auto enemy = enemyAt(100, 0);
    g_charMgr->sensingActive = 1;
    g_charMgr->addPulseRing();
    ASSERT_EQ(g_charMgr->pulseRings.size(), 1u);
    EXPECT_EQ(g_charMgr->pulseRings.front()->instance->animationId, 101u);
    EXPECT_EQ(g_charMgr->pulseRings.front()->instance->x, 480.0f);

    g_charMgr->updateHeartbeat(); // age 1: 0 to 48
    g_charMgr->updateHeartbeat(); // age 2: 48 to 96
    EXPECT_TRUE(g_charMgr->sensedMarkers.empty());
    // The front moves 48 px for each update. The enemy at 100 px is passed on the third, when the
    // front goes from 96 to 144.
    g_charMgr->updateHeartbeat(); // age 3: 96 to 144
    ASSERT_EQ(g_charMgr->sensedMarkers.size(), 1u);
    const PixieInstance& mark = *g_charMgr->sensedMarkers.front()->instance;
    EXPECT_EQ(mark.animationId, 100u);
    // The mark is placed from the ring's centre at twice the world distance: 480 + 2 * 100 = 680.
    EXPECT_EQ(mark.x, 680.0f);
    EXPECT_EQ(mark.y, 272.0f);

    // The ring goes after 24 frames and marks the enemy only once; the mark after 84.
    for (i32 n = 4; n <= 24; ++n)
        g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->pulseRings.size(), 1u);
    g_charMgr->updateHeartbeat();
    EXPECT_TRUE(g_charMgr->pulseRings.empty());
    EXPECT_EQ(g_charMgr->sensedMarkers.size(), 1u);
    // The mark was made on update 3, so after update 87 its count is 87 - 3 = 84, the last frame
    // on which it is kept.
    for (i32 n = 26; n <= 87; ++n)
        g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->sensedMarkers.front()->frames, 84);
    g_charMgr->updateHeartbeat();
    EXPECT_TRUE(g_charMgr->sensedMarkers.empty());

    // No more than 16 marks; turning sensing off empties both lists.
    for (i32 i = 0; i < 20; ++i)
        enemyAt(0, 20);
    g_charMgr->addPulseRing();
    g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->sensedMarkers.size(), 16u);
    g_charMgr->sensingActive = 0;
    g_charMgr->updateHeartbeat();
    EXPECT_TRUE(g_charMgr->sensedMarkers.empty());
    EXPECT_TRUE(g_charMgr->pulseRings.empty());
}

TEST_F(Heartbeat, WithoutAPictureNoRingOrMarkIsKept)
{
    g_charMgr->sensingActive = 1;
    enemyAt(30, 0);
    // At level 3 the beat comes every 25 frames, so 60 updates cover several beats, each of which
    // would add a ring if the picture were there.
    for (i32 n = 0; n < 60; ++n) {
        measure();
        ASSERT_TRUE(g_charMgr->pulseRings.empty());
    }
    EXPECT_EQ(g_charMgr->heartBeatLevel, 3);
    g_charMgr->addSensedMarker(1, 1);
    EXPECT_TRUE(g_charMgr->sensedMarkers.empty());

    // With the file but no free instance left in the pool.
    loadPulses();
    // Holding the references keeps the instances in use. The loop ends when the pool is empty and
    // createInstance leaves p null.
    std::vector<RefPtr<PixieInstance>> lent;
    for (;;) {
        RefPtr<PixieInstance> p;
        g_pixieMgr->createInstance(&p, g_charMgr->pulseAnimFile->id, makeNameKey("6100"));
        if (!p)
            break;
        lent.push_back(p);
    }
    g_charMgr->addPulseRing();
    g_charMgr->addSensedMarker(1, 1);
    EXPECT_TRUE(g_charMgr->pulseRings.empty());
    EXPECT_TRUE(g_charMgr->sensedMarkers.empty());
    // Gives the instances back. The ring that can be added now shows that the failure came from
    // the empty pool and did no lasting harm.
    lent.clear();
    g_charMgr->addPulseRing();
    EXPECT_EQ(g_charMgr->pulseRings.size(), 1u);
}

} // namespace
