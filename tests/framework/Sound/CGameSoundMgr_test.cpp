// The game sound manager: levels from the volume steps, effects, positional
// one-shots, loops and their handles, the environmental loop and music.

#include "GameSoundTestSupport.h"

#include "framework/Sound/StereoLevels.h"
#include "writers/MusicWriter.h"

#include <cmath>

using namespace gsoundtest;
using namespace Plum::Sound;

using GameSound = GameSoundTest;

TEST_F(GameSound, LevelsFollowTheTypeOfTheSoundTableRecord)
{
    // Type 9 is neither effect nor music, and id 4 has no record at all; both play at the
    // requested volume unscaled.
    setTable({{1, "step", SoundType_Effect}, {2, "theme", SoundType_Music}, {3, "alarm", 9}});
    struct Case {
        i32 id, volume;
        u8 level;
    } cases[] = {
        {1, 200, 120}, // effect volume 3: trunc(0.6 x 200)
        {2, 200, 120}, // music volume 3 with factor 1
        {3, 200, 200}, // no user volume
        {4, 200, 200}, // no record
    };
    for (const Case& c : cases) {
        preload(c.id, 4410);
        mgr->playSe(c.id, c.volume);
        std::vector<CSndPlayer*> busy = busyPlayers();
        ASSERT_EQ(busy.size(), 1u) << c.id;
        EXPECT_EQ(busy[0]->levelA, c.level) << c.id;
        EXPECT_EQ(busy[0]->levelB, c.level) << c.id;
        // Without this stop the next round would find two busy players and fail the size check.
        busy[0]->stop();
    }
    mgr->setSeLevel(5);
    EXPECT_FLOAT_EQ(mgr->volumeFactor(1), 1.0f);
    mgr->fadeBgmVolume(0, 0.5f);
    // The fade factor multiplies the volume step: step 3 gives 0.6, and 0.6 x 0.5 = 0.3. A length
    // of 0 makes it take effect at once.
    EXPECT_FLOAT_EQ(mgr->volumeFactor(2), 0.3f);
    mgr->playSe(99, 255); // nothing preloaded under it
    EXPECT_TRUE(busyPlayers().empty());
}

TEST_F(GameSound, PositionalOneShotsSplitByTheListener)
{
    preload(7);
    listenAt(0, 0);
    // A source to one side goes entirely to that side's channel. Straight ahead, both get
    // trunc(200 x 0.7071) = 141, which keeps the combined power equal to that of a single channel
    // at 200. All three lie within the hearing radius of trunc(sqrt 200 x 8) = 113.
    struct Case {
        f32 x, y;
        u8 left, right;
    } cases[] = {{100, 0, 0, 200}, {0, 100, 141, 141}, {-60, 0, 200, 0}};
    for (const Case& c : cases) {
        f32 p[3] = {c.x, c.y, 0};
        ASSERT_TRUE(mgr->play3dSeFromPosition(7, 200, 0, 0, p, SoundAttenuation_Flat));
        CSndPlayer* player = mgr->sources3d.back()->player.get();
        EXPECT_EQ(player->levelA, c.left) << c.x << "," << c.y;
        EXPECT_EQ(player->levelB, c.right) << c.x << "," << c.y;
    }
    // Out of hearing: trunc(sqrt 100 x 8) = 80.
    f32 far[3] = {81, 0, 0}, near[3] = {80, 0, 0}, bad[3] = {NAN, 0, 0};
    EXPECT_FALSE(mgr->play3dSeFromPosition(7, 100, 0, 0, far, SoundAttenuation_Flat));
    EXPECT_TRUE(mgr->play3dSeFromPosition(7, 100, 0, 0, near, SoundAttenuation_Flat));
    EXPECT_FALSE(mgr->play3dSeFromPosition(7, 100, 0, 0, bad, SoundAttenuation_Flat));
    EXPECT_FALSE(mgr->play3dSeFromPosition(8, 100, 0, 0, near, SoundAttenuation_Flat));
}

// The source takes its position from the character again on each update, so a move from x = 50 to
// -50 carries the sound from the right channel to the left.
TEST_F(GameSound, ASourceFollowsItsCharacterUntilItIsGone)
{
    preload(7);
    listenAt(0, 0);
    auto walker = std::make_shared<TestCharacter>();
    walker->x = 50;
    ASSERT_TRUE(mgr->play3dSeFromCharacter(7, 200, 0, 0, asCharacter(walker), SoundAttenuation_Flat));
    CSndPlayer* player = mgr->sources3d.back()->player.get();
    EXPECT_EQ(player->levelB, 200);
    walker->x = -50;
    mgr->update();
    EXPECT_EQ(player->levelA, 200);
    EXPECT_EQ(player->levelB, 0);
    // This drops the test's last reference. The source must not keep the character alive itself,
    // or it would not disappear on the next update.
    walker.reset();
    mgr->update();
    EXPECT_TRUE(mgr->sources3d.empty());
    // Linear law: the range is the hearing radius.
    auto far = std::make_shared<TestCharacter>();
    // One unit beyond the range of 300, so the start is refused.
    far->x = 301;
    EXPECT_FALSE(mgr->play3dSeFromCharacter(7, 300, 0, 0, asCharacter(far), SoundAttenuation_Linear));
}

TEST_F(GameSound, LoopHandlesAreNeverReused)
{
    preload(3);
    i32 a = mgr->playLoopSe(3, 255);
    i32 b = mgr->playLoopSe(3, 255);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    CSndPlayer* pa = mgr->loops[a]->channel->player.get();
    mgr->killLoopSe(a);
    EXPECT_FALSE(pa->isBusy());
    // Handle 0 is free again by now, yet the next loop gets 2. A caller still holding an old
    // handle therefore cannot stop somebody else's loop.
    EXPECT_EQ(mgr->playLoopSe(3, 255), 2);
    EXPECT_EQ(mgr->playLoopSe(44, 255), -1); // nothing preloaded
    // Invalid, already stopped and unknown handles are ignored. The two loops left are b and the
    // one started after the kill.
    mgr->killLoopSe(-1);
    mgr->killLoopSe(a);
    mgr->fadeOutLoopSe(123, 5);
    EXPECT_EQ(mgr->loops.size(), 2u);
}

TEST_F(GameSound, AFadedOutLoopStops31UpdatesLater)
{
    preload(3);
    i32 h = mgr->playLoopSe(3, 255);
    // The fade removes the loop from the map at once, so the test needs its own reference to keep
    // watching the player.
    RefPtr<CSndPlayer> p = mgr->loops[h]->channel->player;
    mgr->fadeOutLoopSe(h, 30);
    EXPECT_EQ(mgr->loops.count(h), 0u); // forgotten at once
    // Both managers are stepped together, as the level has to fall while the countdown runs. After
    // 30 rounds the level is 0; one more update of mgr alone then stops the player.
    for (int i = 0; i < 30; ++i) {
        mgr->update();
        g_sndMgr->update();
    }
    EXPECT_TRUE(p->isBusy()); // silent but still going
    EXPECT_EQ(p->levelA, 0);
    mgr->update();
    EXPECT_FALSE(p->isBusy());
    EXPECT_TRUE(mgr->fadingLoops.empty());
}

TEST_F(GameSound, PositionalLoopsStartAndStopByRadius)
{
    preload(5);
    listenAt(0, 0);
    f32 at[3] = {100, 0, 0};
    // Registers the loop and returns its handle; whether it plays is decided by the updates that
    // follow.
    i32 h = mgr->setLoop3dSeFromPosition(5, 200, 100, 0, at, SoundAttenuation_Flat);
    mgr->update();
    EXPECT_EQ(mgr->loops[h]->playing, 0); // exactly at the radius counts as out
    // With the source at x = 100 and a radius of 100, the listener at 1 is 99 away and inside.
    // Moving to -50 makes it 150, which stops the loop again.
    listenAt(1, 0);
    mgr->update();
    ASSERT_EQ(mgr->loops[h]->playing, 1);
    RefPtr<CSndPlayer> p = mgr->loops[h]->channel->player;
    EXPECT_TRUE(p->isBusy());
    EXPECT_EQ(p->levelB, 200);
    listenAt(-50, 0);
    mgr->update();
    EXPECT_EQ(mgr->loops[h]->playing, 0);
    EXPECT_FALSE(p->isBusy());
}

TEST_F(GameSound, TheEnvironmentalLoop)
{
    preload(9);
    preload(10);
    mgr->playEnvironmentalSe(9, 200, 0);
    i32 h = mgr->envHandle;
    ASSERT_NE(h, -1);
    RefPtr<CSndPlayer> p = mgr->loops[h]->channel->player;
    EXPECT_EQ(p->levelA, 200);
    mgr->playEnvironmentalSe(9, 200, 10); // same id and volume: nothing
    mgr->playEnvironmentalSe(9, -1, 10);  // -1 keeps the volume
    EXPECT_EQ(mgr->envHandle, h);
    EXPECT_EQ(mgr->envVolume, 200);
    // No fade has begun, so the two repeated calls left the running loop alone despite their
    // length of 10.
    EXPECT_EQ(p->fadeFrames, 0);
    mgr->playEnvironmentalSe(10, -1, 10); // another id: the old one fades out
    EXPECT_NE(mgr->envHandle, h);
    EXPECT_EQ(mgr->envSoundId, 10);
    EXPECT_EQ(mgr->fadingLoops.size(), 1u);
    i32 before = mgr->envHandle;
    mgr->restartEnvironmentalSe();
    // Handles count upwards, so a larger one proves that a new loop was started rather than the
    // old one kept.
    EXPECT_GT(mgr->envHandle, before);
    EXPECT_EQ(mgr->envSoundId, 10);
}

class GameMusic : public GameSoundTest {
protected:
    // Stores the scrambled form on disk and keeps the plain bytes for comparison. The capital T in
    // the file name is deliberate, as the tests ask for theme.ogg.
    void SetUp() override
    {
        GameSoundTest::SetUp();
        plainMusic = ogg(44100 * 3, {"LOOPSTART=44100", "USING_BGM=1"});
        std::vector<std::uint8_t> stored = tools::scrambleMusic(plainMusic);
        dir.write("gamedata/Theme.ogg", stored.data(), stored.size());
    }
    // The music is stopped before the base fixture takes its own things down. Tests that started
    // none can pass through here too, since killMusic accepts that.
    void TearDown() override
    {
        mgr->killMusic();
        GameSoundTest::TearDown();
    }
    vwtest::TempDir dir{true};
    std::vector<std::uint8_t> plainMusic;
};

TEST_F(GameMusic, MusicFilesAreReadOnceAndUnscrambled)
{
    u32 n = mgr->readMusicFile("gamedata/theme.ogg"); // found whatever the case on disk
    ASSERT_EQ(n, plainMusic.size());
    EXPECT_EQ(std::vector<std::uint8_t>(mgr->musicData, mgr->musicData + n), plainMusic);
    EXPECT_EQ(mgr->readMusicFile("gamedata/missing.ogg"), 0u);
    // A failed read also clears the pointer, so the track read before it is no longer reachable
    // through musicData.
    EXPECT_EQ(mgr->musicData, nullptr);
    EXPECT_EQ(mgr->readMusicFile("../gamedata/theme.ogg"), 0u);
    dir.write("gamedata/empty.ogg", "");
    EXPECT_EQ(mgr->readMusicFile("gamedata/empty.ogg"), 0u);
}

// The step is applied to music already playing, not just at the start: step 5 gives 255 and step 0
// gives silence. fadeMusic takes the volume before scaling, so 100 at step 3 ends at 0.6 x 100 =
// 60, at once because the length is 0.
TEST_F(GameMusic, PlaysAtTheMusicVolumeAndFollowsItsStep)
{
    mgr->setBgmLevel(5);
    mgr->readyMusic("gamedata/theme.ogg");
    ASSERT_TRUE(mgr->musicRes);
    EXPECT_EQ(mgr->musicRes->mode, SndResMode_Streaming);
    mgr->playMusic(255, -1);
    CSndPlayer* p = mgr->musicChannel->player.get();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->levelA, 255);
    mgr->setBgmLevel(0);
    EXPECT_EQ(p->levelA, 0);
    mgr->setBgmLevel(3);
    mgr->fadeMusic(100, 0);
    EXPECT_EQ(p->levelA, 60);
    mgr->killMusic();
    EXPECT_FALSE(p->isBusy());
    EXPECT_FALSE(mgr->musicRes);
    EXPECT_EQ(mgr->musicData, nullptr);
}

TEST_F(GameMusic, ASecondStartStopsTheFirstTrack)
{
    mgr->readyMusic("gamedata/theme.ogg");
    mgr->playMusic(255, -1);
    // A counted reference, because the second start replaces the channel through which this player
    // was reached.
    RefPtr<CSndPlayer> first = mgr->musicChannel->player;
    mgr->readyMusic("gamedata/theme.ogg");
    mgr->playMusic(255, -1);
    EXPECT_FALSE(first->isBusy());
    EXPECT_TRUE(mgr->musicChannel->player->isBusy());
}

// A failed readyMusic leaves no resource, and the play, fade and kill calls after it must each
// cope with that.
TEST_F(GameMusic, AMissingTrackStartsNothing)
{
    mgr->readyMusic("gamedata/nothing.ogg");
    EXPECT_FALSE(mgr->musicRes);
    mgr->playMusic(255, -1);
    EXPECT_FALSE(mgr->musicChannel);
    mgr->fadeMusic(0, 10);
    mgr->killMusic();
    EXPECT_TRUE(busyPlayers().empty());
}
