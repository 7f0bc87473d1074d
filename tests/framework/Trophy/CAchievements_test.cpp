#include "framework/Trophy/CAchievements.h"
#include "framework/Trophy/CTrophyMgr.h"

#include "Host/steam/SteamApi.h"
#include "framework/Trophy/OverlayWatcherReset.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Starting from false makes a name that the call leaves unwritten count as not achieved.
bool achieved(const char* name)
{
    bool a = false;
    steam::SteamUserStats()->GetAchievement(name, &a);
    return a;
}

class Achievements : public ::testing::Test {
protected:
    void SetUp() override { host::test::steamReset(); }
    void TearDown() override
    {
        // Some tests also call TearDown by hand between two runs; the second call finds no manager
        // and returns at once.
        vwtest::deleteOverlayWatcher();
    }
    vwtest::TempDir dir{true};
};

} // namespace

TEST_F(Achievements, UnlockSetsAndStoresOnlyKnownNumbers)
{
    CTrophyMgr* mgr = createOverlayWatcher();
    steam::SteamAPI_RunCallbacks();
    // 33 is one past 32, the highest number these tests unlock, and -1 lies below the first; both
    // must be ignored without disturbing the valid 12.
    mgr->unlock(33);
    mgr->unlock(-1);
    mgr->unlock(12);
    EXPECT_TRUE(achieved("TROPHY_THROW_PAPER"));
    EXPECT_FALSE(achieved("TROPHY_STAGE_0_CLEAR"));
    steam::SteamAPI_RunCallbacks();
}

TEST_F(Achievements, AnUnlockBeforeTheStatsArriveIsNotLost)
{
    // Held before the watcher exists, so the callback run below brings no stats and the unlock has
    // to wait.
    host::test::steamHoldStats(true);
    CTrophyMgr* mgr = createOverlayWatcher();
    steam::SteamAPI_RunCallbacks();
    ASSERT_FALSE(mgr->achievements->statsReceived());
    mgr->unlock(12);
    EXPECT_FALSE(achieved("TROPHY_THROW_PAPER"));

    host::test::steamHoldStats(false);
    // The waiting unlock reaches Steam during this callback run, with no second call to unlock.
    steam::SteamAPI_RunCallbacks();
    EXPECT_TRUE(mgr->achievements->statsReceived());
    EXPECT_TRUE(achieved("TROPHY_THROW_PAPER"));
}

TEST_F(Achievements, UnlockedAchievementsPersistAcrossRuns)
{
    {
        CTrophyMgr* mgr = createOverlayWatcher();
        steam::SteamAPI_RunCallbacks();
        mgr->unlock(0);
        mgr->unlock(32);
        TearDown();
    }
    host::test::steamReset(); // a new run: nothing in memory
    CTrophyMgr* mgr = createOverlayWatcher();
    steam::SteamAPI_RunCallbacks();
    const AchievementEntry* first = mgr->achievements->entry(0);
    const AchievementEntry* last = mgr->achievements->entry(32);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->achieved, 1);
    EXPECT_EQ(last->achieved, 1);
    EXPECT_STREQ(last->apiName, "TROPHY_APPEAR_GHOST_CROW");
    // A neighbour that was never unlocked shows that loading does not mark everything.
    EXPECT_EQ(mgr->achievements->entry(1)->achieved, 0);
}

// A line of the file with stray CRs before its end names the same
// achievement before and after the file is stored again.
TEST_F(Achievements, ALineWithStrayCarriageReturnsReadsTheSameAfterAStore)
{
    dir.write("savedata/achievements.dat", "\r\nTROPHY_STAGE_5_CLEAR\r\r\n");
    // Each call plays a fresh run that loads the file and lists the achieved numbers in ascending
    // order.
    auto states = [] {
        host::test::steamReset();
        CAchievements a;
        steam::SteamAPI_RunCallbacks();
        std::vector<i32> achieved;
        for (i32 n = 0; n < kAchievementCount; ++n)
            if (a.entry(n)->achieved)
                achieved.push_back(n);
        return achieved;
    };
    const std::vector<i32> before = states();
    ASSERT_EQ(before.size(), 1u);
    {
        host::test::steamReset();
        CAchievements a;
        steam::SteamAPI_RunCallbacks();
        a.unlock(12);
        steam::SteamAPI_RunCallbacks();
    }
    std::vector<i32> expected = before;
    expected.push_back(12);
    // The list from states() is ascending, so the appended 12 has to be sorted in: a before of
    // {14}, say, would give {12, 14}.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(states(), expected);
}

TEST_F(Achievements, FailedStatsOrNoUserDropUnlocks)
{
    host::test::steamFailNextStats();
    CTrophyMgr* mgr = createOverlayWatcher();
    steam::SteamAPI_RunCallbacks();
    EXPECT_FALSE(mgr->achievements->statsReceived());
    TearDown();

    host::test::steamReset();
    host::test::steamSetLoggedOn(false);
    mgr = createOverlayWatcher();
    steam::SteamAPI_RunCallbacks();
    EXPECT_FALSE(mgr->achievements->statsReceived());
}

TEST_F(Achievements, StatsForAnotherGameAreIgnored)
{
    host::test::steamHoldStats(true);
    CTrophyMgr* mgr = createOverlayWatcher();
    // The result is OK and only the game id differs, so the id alone must cause the rejection;
    // holding the real stats keeps them from setting the flag.
    steam::UserStatsReceived_t other{mgr->achievements->gameId() + 1, steam::k_EResultOK};
    mgr->achievements->onUserStatsReceived(&other);
    EXPECT_FALSE(mgr->achievements->statsReceived());
}

TEST_F(Achievements, OverlayBlocksInputUntilItCloses)
{
    createOverlayWatcher();
    EXPECT_FALSE(overlayBlocksInput());
    host::test::steamPostOverlay(true);
    steam::SteamAPI_RunCallbacks();
    EXPECT_TRUE(overlayBlocksInput());
    host::test::steamPostOverlay(false);
    steam::SteamAPI_RunCallbacks();
    EXPECT_FALSE(overlayBlocksInput());
}
