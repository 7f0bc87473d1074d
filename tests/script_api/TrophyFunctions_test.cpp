/*
 * Drives the achievement, board and counter functions from Lua, then compares the counters, flags
 * and marks in g_gameData with what the Steam user stats say is achieved. A mark shows that an
 * achievement was asked for since the last load, which can be true before Steam has it. Tests that
 * expect an unlock call startAchievements first, and saves are played through by building an image
 * and loading it back.
 */
#include "ScriptApiRows.h"

#include "Host/steam/SteamApi.h"
#include "framework/GameData/CGameData.h"
#include "framework/Trophy/AchievementNames.h"
#include "framework/Trophy/CAchievements.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>

using namespace scriptapitest;

namespace {

// The number indexes the name table directly, so it has to be one the table holds. The result
// starts as false, so a query that writes nothing reads as not achieved.
bool achieved(i32 number)
{
    bool a = false;
    steam::SteamUserStats()->GetAchievement(g_achievementApiNames[number], &a);
    return a;
}

// The script world with the achievements object of a started game whose
// stats have arrived, in a folder of its own (achievements are kept on disk).
class TrophyFunctions : public ::testing::Test {
protected:
    void SetUp() override { host::test::steamReset(); }
    void TearDown() override
    {
        // The achievements object is reached through the manager, so it has to be deleted first.
        // The check covers a test that ends with no manager made.
        if (g_trophyMgr) {
            delete g_trophyMgr->achievements;
            delete g_trophyMgr;
            g_trophyMgr = nullptr;
        }
    }
    // Running the callbacks once delivers the stats, unless the test held them back beforehand.
    void startAchievements()
    {
        createOverlayWatcher();
        steam::SteamAPI_RunCallbacks();
    }
    // Both accessors go through g_gameData on each call, so neither may be used once a test has
    // deleted it.
    CTrophyBlock& trophies() { return *g_gameData->achievements; }
    CCounterBlock& counters() { return *g_gameData->counters; }

    // Declared ahead of the world so that the process is already inside the new folder when the
    // world is built, and leaves and removes it only after the world is gone.
    vwtest::TempDir dir{true};
    ScriptApiHarness world;
};

// Builds a Lua loop around the call: repeat("f()", 3) gives "for i = 1, 3 do f() end".
std::string repeat(const std::string& call, int times)
{
    return "for i = 1, " + std::to_string(times) + " do " + call + " end";
}

} // namespace

TEST_F(TrophyFunctions, DeedCountersUnlockAtTheirThresholdAndStayThere)
{
    // counter is an index into the trophy block; achievement is the number that both the mark and
    // the Steam query use.
    struct Deed {
        const char* function;
        i32 counter;
        i32 threshold;
        i32 achievement;
    };
    startAchievements();
    for (const Deed d : {Deed{"VwGameDataTrophyAddOfferingCount", 4, 20, 16}, Deed{"VwGameDataTrophyAddCanCount", 5, 10, 17},
                         Deed{"VwGameDataTrophyAddPlasticBagCount", 6, 20, 18},
                         Deed{"VwGameDataTrophyAddThrowPaperCount", 0, 30, 12},
                         Deed{"VwGameDataTrophyAddExorciseCount", 1, 5, 13},
                         Deed{"VwGameDataTrophyAddPattingCatCount", 7, 10, 19}}) {
        SCOPED_TRACE(d.function);
        const std::string call = std::string(d.function) + "()";
        // Stops one call short: for the first row 19 calls leave counter 4 at 19 with nothing
        // unlocked, and the twentieth then unlocks achievement 16.
        world.run(repeat(call, d.threshold - 1));
        EXPECT_EQ(trophies().counter(d.counter), d.threshold - 1);
        EXPECT_FALSE(achieved(d.achievement));
        EXPECT_EQ(trophies().mark(d.achievement), 0);

        world.run(call);
        EXPECT_TRUE(achieved(d.achievement));
        EXPECT_EQ(trophies().mark(d.achievement), 1);

        // Two calls past the threshold leave the counter where it was, at 20 and not 22 in the
        // first row.
        world.run(call + " " + call);
        EXPECT_EQ(trophies().counter(d.counter), d.threshold);
    }
    // Only the named counters moved.
    for (i32 unused : {2, 3, 8, 9, 10, 11})
        EXPECT_EQ(trophies().counter(unused), 0) << unused;
}

TEST_F(TrophyFunctions, AReachedCounterAsksAgainAfterALoadAndALoadedTopCountStaysPut)
{
    startAchievements();
    world.run(repeat("VwGameDataTrophyAddExorciseCount()", 5));
    ASSERT_EQ(trophies().mark(13), 1);
    const std::vector<u8> image = g_gameData->buildImage();
    g_gameData->loadImage(image.data());
    EXPECT_EQ(trophies().mark(13), 0); // every mark is re-armed by a load
    EXPECT_EQ(trophies().counter(1), 5);
    // The count is already 5 and does not rise, yet the call still has to set the cleared mark
    // again.
    world.run("VwGameDataTrophyAddExorciseCount()");
    EXPECT_EQ(trophies().mark(13), 1);
    EXPECT_EQ(trophies().counter(1), 5);

    // A save can hold any count: one at the top of the range does not wrap.
    trophies().setCounter(0, 2147483647);
    // The count comes down to the threshold of 30 instead of overflowing when one is added.
    world.run("VwGameDataTrophyAddThrowPaperCount()");
    EXPECT_EQ(trophies().counter(0), 30);
}

TEST_F(TrophyFunctions, UnlockTakesOnlyAchievementNumbersAndSendsEachOncePerLoad)
{
    startAchievements();
    // The last two do not fit a signed 32-bit number; 2^32 - 1 would turn into -1 if only its low
    // 32 bits were kept.
    world.run("VwGameDataTrophyUnlock(33) VwGameDataTrophyUnlock(-1) VwGameDataTrophyUnlock(2^32 - 1)"
              " VwGameDataTrophyUnlock(3e9)");
    for (i32 n = 0; n < CTrophyBlock::kMarks; ++n)
        EXPECT_EQ(trophies().mark(n), 0) << n;

    // The fraction is dropped, so this unlocks 32 and is not refused for lying above it.
    world.run("VwGameDataTrophyUnlock(32.9)");
    EXPECT_TRUE(achieved(32));
    EXPECT_EQ(trophies().mark(32), 1);

    // After a load the same number is asked for again.
    const std::vector<u8> image = g_gameData->buildImage();
    g_gameData->loadImage(image.data());
    ASSERT_EQ(trophies().mark(32), 0);
    world.run("VwGameDataTrophyUnlock(32)");
    EXPECT_EQ(trophies().mark(32), 1);
}

TEST_F(TrophyFunctions, AnUnlockBeforeTheStatsArriveIsSentWhenTheyDo)
{
    // Must come before startAchievements, whose callback run would otherwise deliver the stats.
    host::test::steamHoldStats(true);
    startAchievements();
    ASSERT_FALSE(g_trophyMgr->achievements->statsReceived());
    world.run("VwGameDataTrophyUnlock(5)");
    EXPECT_FALSE(achieved(5));
    // The mark is set at once, although Steam gets the unlock only with the later callbacks.
    EXPECT_EQ(trophies().mark(5), 1);

    host::test::steamHoldStats(false);
    steam::SteamAPI_RunCallbacks();
    EXPECT_TRUE(achieved(5));
}

TEST_F(TrophyFunctions, ReadBoardsCountOnlyTheirOwnFlagsHeldAtOne)
{
    startAchievements();
    CFlagBlock& flags = *g_gameData->flags;
    // Outside the boards' range nothing is set or counted.
    world.run("VwGameDataTrophyOnFlagReadBoardText(20466) VwGameDataTrophyOnFlagReadBoardText(20449)");
    EXPECT_EQ(flags.get(20466), 0);
    EXPECT_EQ(flags.get(20449), 0);

    // One board read twice counts once; a board flag game code set to 2 is not a read board.
    world.run("VwGameDataTrophyOnFlagReadBoardText(20450) VwGameDataTrophyOnFlagReadBoardText(20450.7)"
              " VwGameDataTrophyOnFlagReadBoardText(20465) VwGameDataTrophyOnFlagReadBoardText(20460)");
    // The script has set three flags, as 20450.7 is 20450 again. This one makes four, and 20456
    // holding 2 does not count, so the total stays one short of five.
    flags.set(20455, 1);
    g_gameData->flags->bytes()[20456] = 2;
    EXPECT_FALSE(achieved(25));
    world.run("VwGameDataTrophyOnFlagReadBoardText(20456)"); // sets 20,456 to 1: now the fifth
    EXPECT_EQ(flags.get(20456), 1);
    EXPECT_TRUE(achieved(25));

    g_gameData->flags->reset();
    // Cleared by hand, since the earlier unlock set it and the check for 0 below would fail on the
    // old value.
    trophies().setMark(25, 0);
    g_gameData->flags->bytes()[20451] = 2;
    world.run("VwGameDataTrophyOnFlagReadBoardText(20450) VwGameDataTrophyOnFlagReadBoardText(20452)"
              " VwGameDataTrophyOnFlagReadBoardText(20453) VwGameDataTrophyOnFlagReadBoardText(20454)");
    // Four flags stand at 1 and 20451 stands at 2, so the total is four and no unlock is asked
    // for.
    EXPECT_EQ(trophies().mark(25), 0);
    EXPECT_EQ(flags.get(20451), 2);
}

TEST_F(TrophyFunctions, PlainCountersStopAtTheirCapsAndInitClearsOnlyItsOwn)
{
    // Starting at 98, five additions would reach 103, which shows the cap of 100. The 21 and 17
    // additions run past a cap of 16 in the same way, while 3 stays below its own.
    counters().setCounter(0, 98);
    world.run(repeat("VwGameDataCountAddOfferMoney()", 21) + " " + repeat("VwGameDataCountAddConsumeMoney()", 3) + " "
              + repeat("VwGameDataCountAddThrowingObject()", 17) + " " + repeat("VwGameDataCountAddFoundGraffiti()", 5));
    const std::vector<Report>& reports =
        world.run("TestReport(VwGameDataCountGetFoundGraffiti(), VwGameDataCountGetOfferMoney(),"
                  " VwGameDataCountGetConsumeMoney(), VwGameDataCountGetThrowingObject(7))");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(100), num(16), num(3), num(16)});

    // Counter 0 is found graffiti, 1 offer money, 2 consume money and 3 throwing objects, so the
    // neighbours are read to show that they kept their values.
    world.run("VwGameDataCountInitConsumeMoney()");
    EXPECT_EQ(counters().counter(2), 0);
    EXPECT_EQ(counters().counter(1), 16);
    EXPECT_EQ(counters().counter(0), 100);
    world.run("VwGameDataCountInitThrowingObject()");
    EXPECT_EQ(counters().counter(3), 0);
    EXPECT_EQ(counters().counter(1), 16);
}

TEST_F(TrophyFunctions, WithoutGameDataNothingHappensAndGettersReadZero)
{
    startAchievements();
    // Deleted only after the achievements have started, so that the missing game data is the one
    // thing that can stop the unlock.
    delete g_gameData;
    g_gameData = nullptr;
    const std::vector<Report>& reports = world.run(
        "VwGameDataTrophyUnlock(3) VwGameDataTrophyAddExorciseCount() VwGameDataTrophyOnFlagReadBoardText(20450)"
        " VwGameDataCountAddOfferMoney() VwGameDataCountInitConsumeMoney()\n"
        "TestReport(VwGameDataCountGetFoundGraffiti(), VwGameDataCountGetOfferMoney(), VwGameDataCountGetConsumeMoney(),"
        " VwGameDataCountGetThrowingObject())");
    // Shows that the script ran to its end and did not stop at one of the calls.
    EXPECT_TRUE(world.finished());
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0), num(0), num(0), num(0)});
    EXPECT_FALSE(achieved(3));
}
