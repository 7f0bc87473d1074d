// Sound resources: decoding on memory, the choice of mode, and data that
// cannot be played (which must sound silent, never end the game).

#include "SoundTestSupport.h"

#include "Host/dsound/FailureInjection.h"

using namespace soundtest;
using namespace Plum::Sound;

using SndRes = SoundTest;

TEST_F(SndRes, AnEffectDecodesWholeIntoItsBufferAndPlaysSampleExact)
{
    // 30000 stereo frames make the 60000 samples expected below. Advancing 31000 frames leaves
    // 1000 to show that silence follows the sound.
    std::vector<std::uint8_t> file = ogg(30000);
    RefPtr<CSndRes> r = load(file);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mode, SndResMode_OnMemory);
    EXPECT_NE(r->buffer, nullptr);
    EXPECT_EQ(r->data, nullptr); // the file's bytes are not kept

    g_sndMgr->playSoundDetached(r, 255, 255, 0, 0, 0, 0);
    std::vector<std::int16_t> out = advance(31000);
    std::vector<std::int16_t> ref = referenceDecode(file);
    ASSERT_EQ(ref.size(), 60000u);
    EXPECT_TRUE(std::equal(ref.begin(), ref.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + 60000, out.end(), [](std::int16_t s) { return s == 0; }));
}

// Only the upper-case USING_BGM tag with a nonzero value selects streaming; STREAMING=0 beside it
// does not cancel that.
TEST_F(SndRes, TheBgmTagChoosesStreaming)
{
    struct Case {
        std::vector<std::string> comments;
        u32 mode;
    } cases[] = {
        {{}, SndResMode_OnMemory},
        {{"USING_BGM=0"}, SndResMode_OnMemory},
        {{"using_bgm=1"}, SndResMode_OnMemory},
        {{"USING_BGM=1", "STREAMING=0"}, SndResMode_Streaming},
    };
    for (const Case& c : cases) {
        RefPtr<CSndRes> r = load(ogg(4410, c.comments));
        ASSERT_TRUE(r);
        EXPECT_EQ(r->mode, c.mode) << (c.comments.empty() ? "(none)" : c.comments[0]);
    }
}

// Broken data still yields a resource and a player, so callers need no special case. The player
// must simply be over by the next update.
TEST_F(SndRes, DataThatCannotPlayGivesASilentResource)
{
    std::vector<std::uint8_t> good = ogg(4410);
    std::vector<std::uint8_t> noise(5000);
    // The bytes come from a formula, not a random source, so each run feeds the decoder the same
    // garbage.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<std::uint8_t>(i * 7919 >> 3);
    std::vector<std::uint8_t> corruptBody = good;
    // Only the second half is damaged, so the start of the file still reads as a valid Ogg stream.
    for (size_t i = corruptBody.size() / 2; i < corruptBody.size(); ++i)
        corruptBody[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"garbage", noise},
        {"headers only", std::vector<std::uint8_t>(good.begin(), good.begin() + 60)},
        {"one byte", {0x4F}},
        {"corrupt body", corruptBody},
    };
    for (const Case& c : cases) {
        RefPtr<CSndRes> r = load(c.bytes);
        ASSERT_TRUE(r) << c.what;
        EXPECT_EQ(r->mode, SndResMode_OnMemory) << c.what;
        RefPtr<CSndPlayer> p;
        g_sndMgr->playSound(p, r, 255, 255, 0, 0, 0, 0);
        ASSERT_TRUE(p) << c.what;
        // 8820 frames are twice the length of the good file, so whatever part was decoded has
        // finished before the update looks.
        std::vector<std::int16_t> out = advance(8820);
        g_sndMgr->update();
        EXPECT_FALSE(p->isBusy()) << c.what; // ended, however little it had
        // A damaged file may still decode in part and be heard, so silence is required only when
        // no buffer was made.
        if (!r->buffer) {
            EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; })) << c.what;
        }
    }
}

// The two cases differ: no handle leaves the reference null, while a handle of size 0 gives a
// resource without a buffer.
TEST_F(SndRes, AnEmptyHandleOrNoHandle)
{
    RefPtr<CSndRes> r;
    g_sndMgr->createFromHandle(r, RefPtr<CFileHandle>(), 0);
    EXPECT_FALSE(r);
    RefPtr<CFileHandle> h;
    static std::uint8_t byte = 0;
    g_fileMgr->openMemory(h, &byte, 0); // size 0: an empty music file
    g_sndMgr->createFromHandle(r, h, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->mode, SndResMode_OnMemory);
    EXPECT_EQ(r->buffer, nullptr);
}

// A playing duplicate counts in cloneCount until its player stops. The references in p are still
// held when the count returns to 0, so stop itself gives the duplicate back, not the release of
// the player.
TEST_F(SndRes, EachPlayerOfAnEffectHasItsOwnDuplicate)
{
    RefPtr<CSndRes> r = load(ogg(44100));
    RefPtr<CSndPlayer> p[3];
    for (auto& q : p)
        g_sndMgr->playSound(q, r, 255, 255, -1, 0, 0, 0);
    EXPECT_EQ(r->cloneCount.load(), 3);
    EXPECT_NE(p[0]->buffer, p[1]->buffer);
    for (auto& q : p)
        q->stop();
    EXPECT_EQ(r->cloneCount.load(), 0);
}

TEST_F(SndRes, ARefusedBufferPlaysSilence)
{
    // The failure is set before the load because an on-memory resource creates its buffer there.
    // The resource survives without one, and its player ends at the first update.
    host::test::failDsoundCalls(host::test::DsoundCall::SecondaryBuffer, 1);
    RefPtr<CSndRes> r = load(ogg(4410));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->buffer, nullptr);
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, r, 255, 255, 0, 0, 0, 0);
    ASSERT_TRUE(p);
    g_sndMgr->update();
    EXPECT_FALSE(p->isBusy());
}

TEST_F(SndRes, TheLastReferenceReturnsTheRecordToThePool)
{
    // The count is compared with its value before the load, not with the pool size. The inner
    // scope drops the only reference, and the record is back at once, without an update.
    u32 before = g_sndMgr->freeResCount();
    {
        RefPtr<CSndRes> r = load(ogg(4410));
        EXPECT_EQ(g_sndMgr->freeResCount(), before - 1);
    }
    EXPECT_EQ(g_sndMgr->freeResCount(), before);
}
