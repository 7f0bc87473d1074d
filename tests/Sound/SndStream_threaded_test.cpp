// Streamed sounds: the two-half buffer refilled by its thread, loops that
// are sample-exact, counted loops, pause and stop. The manual audio clock
// waits for each refill, so the output is exact.

#include "SoundTestSupport.h"

#include "Sound/SndState.h"

using namespace soundtest;
using namespace Plum::Sound;

namespace {

using Samples = std::vector<std::int16_t>;

// Frames [from, to) of interleaved stereo samples.
Samples frames(const Samples& s, size_t from, size_t to)
{
    return Samples(s.begin() + 2 * from, s.begin() + 2 * to);
}

Samples concat(std::initializer_list<Samples> parts)
{
    Samples out;
    for (const Samples& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

bool silent(const Samples& s) { return std::all_of(s.begin(), s.end(), [](std::int16_t v) { return v == 0; }); }

// The first differing frame, for readable failures.
long firstDifference(const Samples& a, const Samples& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return static_cast<long>(i / 2);
    return a.size() == b.size() ? -1 : static_cast<long>(n / 2);
}

} // namespace

class SndStream : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        file = ogg(132300, {"LOOPSTART=44100", "LOOPLENGTH=88200", "USING_BGM=1"});
        ref = referenceDecode(file);
        ASSERT_EQ(ref.size(), 132300u * 2);
        res = load(file);
        ASSERT_TRUE(res);
        ASSERT_EQ(res->mode, SndResMode_Streaming);
    }
    std::vector<std::uint8_t> file;
    Samples ref;
    RefPtr<CSndRes> res;
};

TEST_F(SndStream, PlaysToTheLoopEndThenRepeatsTheLoopSampleExact)
{
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, res, 255, 255, -1, 0, 0, 0);
    ASSERT_TRUE(p);
    Samples out = advance(88200 + 3 * 44100);
    Samples loop = frames(ref, 44100, 88200);
    Samples want = concat({frames(ref, 0, 88200), loop, loop, loop});
    EXPECT_EQ(firstDifference(out, want), -1);
    p->stop();
    EXPECT_EQ(p->streamThread, nullptr);
    EXPECT_FALSE(res->decoderOpen); // the thread closed it before stop returned
}

TEST_F(SndStream, ACountedLoopStopsAtItsThirdLoopEnd)
{
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, res, 255, 255, 3, 0, 0, 0);
    Samples out = advance(88200 + 2 * 44100 + 3 * 44100);
    Samples loop = frames(ref, 44100, 88200);
    Samples want = concat({frames(ref, 0, 88200), loop, loop});
    EXPECT_EQ(firstDifference(frames(out, 0, 176400), want), -1);
    EXPECT_TRUE(silent(frames(out, 176400, out.size() / 2)));
    // The stream's end is the end of its sound: the player stops and its
    // slot lets it go.
    g_sndMgr->update();
    EXPECT_FALSE(p->isBusy());
    EXPECT_FALSE(res->decoderOpen);
}

TEST_F(SndStream, PauseHoldsThePlaceAndResumeGoesOnFromIt)
{
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, res, 255, 255, -1, 0, 0, 0);
    Samples before = advance(60000);
    g_sndMgr->pauseAll();
    g_sndMgr->update();
    EXPECT_TRUE(p->isBusy()); // a paused stream has not ended
    EXPECT_TRUE(silent(advance(30000)));
    g_sndMgr->resumeAll();
    Samples after = advance(88200 + 44100 - 60000 + 44100);
    Samples loop = frames(ref, 44100, 88200);
    Samples want = concat({frames(ref, 0, 88200), loop, loop});
    EXPECT_EQ(firstDifference(concat({before, after}), want), -1);
    p->stop();
    EXPECT_FALSE(p->isBusy());
}

TEST_F(SndStream, ALoopShorterThanAHalfBufferStillLoops)
{
    std::vector<std::uint8_t> shortFile = ogg(10000, {"USING_BGM=1"});
    Samples shortRef = referenceDecode(shortFile);
    RefPtr<CSndRes> r = load(shortFile);
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, r, 255, 255, -1, 0, 0, 0);
    Samples out = advance(100000);
    for (size_t i = 0; i < 100000; i += 997)
        ASSERT_EQ(out[2 * i], shortRef[2 * (i % 10000)]) << i;
    p->stop();
}

TEST_F(SndStream, ADetachedStreamReturnsItsPlayerWhenItEnds)
{
    g_sndMgr->playSoundDetached(res, 255, 255, 1, 0, 0, 0);
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 127u);
    advance(88200 + 2 * 44100);
    g_sndMgr->update();
    g_sndMgr->update();
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 128u);
}

TEST_F(SndStream, ShutDownWordEndsTheThreadAtItsNextNotification)
{
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, res, 255, 255, -1, 0, 0, 0);
    advance(100); // the thread has refilled once and waits again
    g_sndState.store(kSndStateStopping);
    // The next refill is the thread's last: it closes its decoder and ends.
    advance(44100);
    p->stop();
    EXPECT_FALSE(res->decoderOpen);
    g_sndState.store(0);
}
