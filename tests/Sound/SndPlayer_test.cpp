// Players: the level curve, fades and the end of a one-shot.

#include "SoundTestSupport.h"

#include "Sound/SoundLevel.h"

using namespace soundtest;
using namespace Plum::Sound;

// Volumes are hundredths of a decibel, from 0 at full level down to -10000 at silence. The louder
// level decides, so {255, 0} still gives 0, and level 128 gives -993, about ten decibels down.
TEST(SoundLevel, LevelsToHundredthsOfADecibel)
{
    struct Case {
        i32 a, b, volume;
    } cases[] = {
        {255, 255, 0}, {0, 0, -10000}, {255, 0, 0}, {0, 255, 0}, {128, 0, -993}, {1, 1, -7989}, {120, 120, -1086},
    };
    for (const Case& c : cases)
        EXPECT_EQ(volumeOfLevels(c.a, c.b), c.volume) << c.a << "," << c.b;
}

// Each test starts with a looping sound at full level on both channels. The loop count of -1 keeps
// it from ending by itself, so a stop can only come from the fade or call under test.
class SndPlayer : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        res = load(ogg(44100 * 2));
        g_sndMgr->playSound(player, res, 255, 255, -1, 0, 0, 0);
        ASSERT_TRUE(player && player->buffer);
    }
    dsound::LONG volume()
    {
        // 1 lies above DirectSound's highest volume of 0, so a GetVolume that writes nothing
        // cannot match an expected value.
        dsound::LONG v = 1;
        player->buffer->GetVolume(&v);
        return v;
    }
    RefPtr<CSndRes> res;
    RefPtr<CSndPlayer> player;
};

TEST_F(SndPlayer, FadeToSilenceKeepsPlaying)
{
    player->fadeTo(0, 0, 30);
    for (int i = 0; i < 29; ++i)
        g_sndMgr->update();
    // One frame of thirty remains, so about 255 / 30 = 8.5 of the level is left.
    EXPECT_GT(player->levelA, 0);
    g_sndMgr->update();
    EXPECT_EQ(player->levelA, 0);
    EXPECT_EQ(volume(), -10000);
    g_sndMgr->update();
    EXPECT_TRUE(player->isBusy());
    EXPECT_EQ(player->fadeFrames, 0);
}

TEST_F(SndPlayer, FadeToANegativeLevelStopsOnTheLastFrame)
{
    player->fadeTo(-1, -1, 30);
    for (int i = 0; i < 29; ++i) {
        g_sndMgr->update();
        ASSERT_TRUE(player->isBusy()) << i;
    }
    // The line runs from 255 to -1, so after 29 of 30 frames it is at 255 - 256 * 29 / 30, about
    // 7.5.
    EXPECT_LT(player->levelA, 20); // already close to silence
    g_sndMgr->update();
    EXPECT_FALSE(player->isBusy());
    EXPECT_EQ(player->state, SndPlayState_Stopped);
}

TEST_F(SndPlayer, FadeMovesLevelsAlongTheLine)
{
    player->fadeTo(55, 155, 4);
    // A falls by (255 - 55) / 4 = 50 a frame and B by (255 - 155) / 4 = 25.
    int wantA[] = {205, 155, 105, 55};
    int wantB[] = {230, 205, 180, 155};
    for (int i = 0; i < 4; ++i) {
        g_sndMgr->update();
        EXPECT_EQ(player->levelA, wantA[i]) << i;
        EXPECT_EQ(player->levelB, wantB[i]) << i;
    }
    EXPECT_EQ(volume(), volumeOfLevels(55, 155));
}

TEST_F(SndPlayer, ImmediateFades)
{
    // With zero frames the fade takes effect inside the call; no update is needed.
    player->fadeTo(200, 200, 0);
    EXPECT_EQ(volume(), levelToVolume(200));
    EXPECT_EQ(player->levelA, 200);
    player->fadeTo(-1, -1, 0);
    EXPECT_FALSE(player->isBusy());
}

TEST_F(SndPlayer, TheLouderChannelSetsTheVolume)
{
    player->setVolume(255, 0);
    EXPECT_EQ(volume(), 0);
    player->setVolume(0, 0);
    EXPECT_EQ(volume(), -10000);
    player->setVolume(0, 128);
    EXPECT_EQ(volume(), -993);
}

TEST_F(SndPlayer, AOneShotEndsAtTheFirstStepAfterItStopsSounding)
{
    RefPtr<CSndPlayer> once;
    g_sndMgr->playSound(once, res, 255, 255, 0, 0, 0, 0);
    // Stops 10 frames short of the 88200-frame end; the 20 frames after the next update then cross
    // it.
    advance(44100 * 2 - 10);
    g_sndMgr->update();
    EXPECT_TRUE(once->isBusy());
    advance(20);
    g_sndMgr->update();
    EXPECT_FALSE(once->isBusy());
    EXPECT_TRUE(player->isBusy()); // the looping one goes on
}
