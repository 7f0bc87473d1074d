// The sound manager: start-up, the pools, the reference slots that keep
// busy players alive, and a device that is missing or refuses its set-up.

#include "SoundTestSupport.h"

#include "Host/dsound/FailureInjection.h"

#include <cstdlib>
#include <string>

using namespace soundtest;
using namespace Plum::Sound;

using SndMgr = SoundTest;

// Tests that start the sound manager themselves; it goes with the test.
class SndMgrStart : public ::testing::Test {
protected:
    ~SndMgrStart() override
    {
        delete g_sndMgr;
        g_sndMgr = nullptr;
    }
};

TEST_F(SndMgrStart, TheDefaultsWithoutParameters)
{
    host::test::ManualAudio audio;
    sndInit(nullptr);
    ASSERT_TRUE(g_sndMgr);
    EXPECT_EQ(g_sndMgr->playerCount, 256u);
    EXPECT_EQ(g_sndMgr->resourceCount, 256u);
    EXPECT_EQ(g_sndMgr->keepSlotCount, 128u);
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 256u);
}

// A device that is missing or refuses the set-up leaves the game silent but running.
std::string callName(const ::testing::TestParamInfo<host::test::DsoundCall>& info)
{
    static const char* const names[] = {"Create", "CooperativeLevel", "PrimaryBuffer", "SetFormat"};
    return names[static_cast<int>(info.param)];
}

class SndMgrWithoutDevice : public ::testing::TestWithParam<host::test::DsoundCall> {
protected:
    ~SndMgrWithoutDevice() override
    {
        host::test::clearDsoundFailures();
        delete g_sndMgr;
        g_sndMgr = nullptr;
        if (ownFileMgr) {
            delete g_fileMgr;
            g_fileMgr = nullptr;
        }
    }
    bool ownFileMgr = false;
};

TEST_P(SndMgrWithoutDevice, RunsSilent)
{
    host::test::ManualAudio audio;
    if (!g_fileMgr) {
        g_fileMgr = new FileMgr(16);
        ownFileMgr = true;
    }
    host::test::failDsoundCalls(GetParam(), 1);
    sndInit(nullptr);
    ASSERT_TRUE(g_sndMgr);
    EXPECT_FALSE(g_sndMgr->hasDevice());
    std::vector<std::uint8_t> file = ogg(4410);
    RefPtr<CSndRes> r;
    g_sndMgr->createFromHandle(r, residentHandle(file), 0);
    EXPECT_FALSE(r);
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, r, 255, 255, 0, 0, 0, 0);
    EXPECT_FALSE(p);
    g_sndMgr->update();
    EXPECT_TRUE(g_sndMgr->isIdle());
}

INSTANTIATE_TEST_SUITE_P(Calls, SndMgrWithoutDevice,
    ::testing::Values(host::test::DsoundCall::Create, host::test::DsoundCall::CooperativeLevel,
        host::test::DsoundCall::PrimaryBuffer, host::test::DsoundCall::SetFormat),
    callName);

TEST_F(SndMgrStart, NoAudioDriverAtAll)
{
    // The driver named for the rest of the run comes back when the test ends.
    struct DriverName {
        std::string saved = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        ~DriverName()
        {
            if (saved.empty())
                unsetenv("SDL_AUDIODRIVER");
            else
                setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        }
    } driverName;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    sndInit(nullptr);
    ASSERT_TRUE(g_sndMgr);
    EXPECT_FALSE(g_sndMgr->hasDevice());
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, RefPtr<CSndRes>(), 255, 255, 0, 0, 0, 0);
    EXPECT_FALSE(p);
}

TEST_F(SndMgr, WithEveryPlayerBusyNothingMoreStarts)
{
    RefPtr<CSndRes> r = load(ogg(4410));
    std::vector<RefPtr<CSndPlayer>> held(128);
    for (auto& p : held) {
        g_sndMgr->playSound(p, r, 255, 255, -1, 0, 0, 0);
        ASSERT_TRUE(p);
    }
    RefPtr<CSndPlayer> extra;
    g_sndMgr->playSound(extra, r, 255, 255, -1, 0, 0, 0);
    EXPECT_FALSE(extra);
    g_sndMgr->playSoundDetached(r, 255, 255, 0, 0, 0, 0);
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 0u);

    // One stopped and let go: its player is free after the next step.
    held[5]->stop();
    held[5] = nullptr;
    g_sndMgr->update();
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 1u);
    g_sndMgr->playSound(extra, r, 255, 255, -1, 0, 0, 0);
    EXPECT_TRUE(extra);
}

TEST_F(SndMgr, ADetachedOneShotsPlayerIsFreeOneStepAfterItEnds)
{
    RefPtr<CSndRes> r = load(ogg(2000));
    g_sndMgr->playSoundDetached(r, 255, 255, 0, 0, 0, 0);
    g_sndMgr->playSoundDetached(r, 255, 255, 0, 0, 0, 0);
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 126u);
    g_sndMgr->update();
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 126u); // still playing
    advance(2100);
    g_sndMgr->update(); // both are seen to have ended in this step
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 126u);
    g_sndMgr->update();
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 128u);
}

TEST_F(SndMgr, AQuietlyDroppedPlayerStillPlaysToItsEnd)
{
    std::vector<std::uint8_t> file = ogg(3000);
    RefPtr<CSndRes> r = load(file);
    {
        RefPtr<CSndPlayer> p;
        g_sndMgr->playSound(p, r, 255, 255, 0, 0, 0, 0);
    }
    g_sndMgr->update();
    std::vector<std::int16_t> out = advance(3000);
    std::vector<std::int16_t> ref = referenceDecode(file);
    EXPECT_TRUE(std::equal(ref.begin(), ref.end(), out.begin()));
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 127u);
    g_sndMgr->update();
    g_sndMgr->update();
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 128u);
}

TEST_F(SndMgr, WhatStartsNothing)
{
    RefPtr<CSndRes> r = load(ogg(2000));
    g_sndMgr->playSoundDetached(r, 255, 255, -1, 0, 0, 0); // a detached loop could never be stopped
    g_sndMgr->playSoundDetached(RefPtr<CSndRes>(), 255, 255, 0, 0, 0, 0);
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, RefPtr<CSndRes>(), 255, 255, 0, 0, 0, 0);
    EXPECT_FALSE(p);
    EXPECT_EQ(g_sndMgr->freePlayerCount(), 128u); // a null resource takes no player
    EXPECT_TRUE(g_sndMgr->isIdle());
}

TEST_F(SndMgr, TextAndRawResources)
{
    RefPtr<CSndRes> t;
    g_sndMgr->createFromText(t, "");
    ASSERT_TRUE(t);
    EXPECT_STREQ(reinterpret_cast<const char*>(t->text), "T40L1R&R&R");
    g_sndMgr->createFromText(t, "t120 cde");
    EXPECT_STREQ(reinterpret_cast<const char*>(t->text), "T120 CDE");
    EXPECT_EQ(t->mode, SndResMode_OnMemory);

    static const std::uint8_t block[32] = {5, 0, 0, 0, 4, 0, 0, 0};
    RefPtr<CSndRes> raw;
    g_sndMgr->createFromRaw(raw, block);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->mode, SndResMode_OnMemory);
    EXPECT_EQ(raw->rawDataSize, 4u);
    EXPECT_EQ(raw->rawData, block + 28);
    // Neither has a buffer: a player of one is silent and ends at once.
    RefPtr<CSndPlayer> p;
    g_sndMgr->playSound(p, raw, 255, 255, 0, 0, 0, 0);
    g_sndMgr->update();
    EXPECT_FALSE(p->isBusy());
}
