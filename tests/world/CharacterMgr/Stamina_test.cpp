// Stamina spent and restored by scripts at 60 frames per second, and the
// talisman timers.
#include "../support/ItemTables.h"
#include "../support/WorldTest.h"

#include "Core/Random/CRandom.h"

#include <gtest/gtest.h>

#include <limits>

using namespace worldtest;

namespace {

// Calls the manager's stamina and talisman functions directly and compares the results with
// amounts worked out by hand. Stamina starts full at 1440. Spending is given in half units and a
// half can wait between calls, so the order of calls matters as much as their sum. The timer tests
// run one update per frame, since periods are counted in frames.
class Stamina : public WorldTest {};

constexpr i32 kIntMax = std::numeric_limits<i32>::max();
constexpr i32 kIntMin = std::numeric_limits<i32>::min();

TEST_F(Stamina, NamazuAddsAQuarterAndTheMaximumHolds)
{
    CCharacterMgr& m = *g_charMgr;
    m.equipTalisman = 6;
    m.stamina = 1000;
    // Talisman 6 adds a quarter, rounded down: 4 gives 5, while 1 gives just 1. From 1438 the same
    // 5 would reach 1443 and is held at 1440.
    m.addStamina(4);
    EXPECT_EQ(m.stamina, 1005);
    m.addStamina(1);
    EXPECT_EQ(m.stamina, 1006);
    m.stamina = 1438;
    m.addStamina(4);
    EXPECT_EQ(m.stamina, 1440);
    m.equipTalisman = 0;
    m.stamina = 100;
    m.addStamina(-300); // no lower bound here
    EXPECT_EQ(m.stamina, -200);
}

TEST_F(Stamina, DownStaminaPaysTwoPerWholeUnitAndCarriesHalves)
{
    CCharacterMgr& m = *g_charMgr;
    m.downStamina(3); // 1.5 units: the half is dropped
    EXPECT_EQ(m.stamina, 1438);
    // This half is carried and nothing is paid yet; the next call completes the unit and pays 2.
    m.downStamina(1);
    EXPECT_EQ(m.stamina, 1438);
    m.downStamina(1);
    EXPECT_EQ(m.stamina, 1436);
    m.downStamina(1); // half carried ...
    m.addStamina(0);  // ... and dropped
    m.downStamina(1);
    EXPECT_EQ(m.stamina, 1436);
    m.downStamina(1);
    EXPECT_EQ(m.stamina, 1434);
}

TEST_F(Stamina, TheHandSavesEveryFourthUnitWhileItsTimerRuns)
{
    CCharacterMgr& m = *g_charMgr;
    m.equipTalisman = 2;
    m.handTimer = 100;
    for (int i = 0; i < 8; ++i)
        m.downStamina(1);
    // Eight halves make four units, or 8 points. The fourth unit is free, which leaves 6 to pay.
    EXPECT_EQ(m.stamina, 1440 - 6);
}

TEST_F(Stamina, AmountsNearTheIntLimitsStayWithinTheBounds)
{
    CCharacterMgr& m = *g_charMgr;
    for (i32 talisman : {0, 2, 6}) {
        SCOPED_TRACE(talisman);
        m.equipTalisman = talisman;
        m.handTimer = 10;
        m.stamina = 1400;
        // Adding the bonus and the 1400 already there would leave the int range, so the result has
        // to be held at the maximum instead of wrapping.
        m.addStamina(kIntMax);
        EXPECT_EQ(m.stamina, 1440);
        m.downStamina(kIntMax);
        EXPECT_EQ(m.stamina, 0);
        m.downStamina(kIntMin); // spends nothing, and gains nothing either
        EXPECT_EQ(m.stamina, 0);
        m.addStamina(kIntMin);
        // The exact value is left open; what counts is that a huge negative amount does not wrap
        // round to a gain.
        EXPECT_LE(m.stamina, 0);
        m.stamina = 5;
        m.addStamina(kIntMax);
        EXPECT_EQ(m.stamina, 1440);
    }
}

TEST_F(Stamina, TheMagatamaBringsACoinEvery36000Frames)
{
    writeData("ItemDataBase.dat", itemTable({itemRow(3002, 0, 99)}));
    g_itemMgr->loadItemDataBase();
    // A failed load ends the wait as well, so a bad table shows up in the checks below.
    ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
    g_itemMgr->initItems();
    g_charMgr->equipTalisman = 3;
    // Stops one frame short of the period, which is ten minutes at 60 frames per second, to catch
    // a coin that comes early.
    for (int frame = 1; frame < 36000; ++frame)
        g_charMgr->updateConditionTimers();
    EXPECT_EQ(g_itemMgr->getNum(3002), 0);
    g_charMgr->updateConditionTimers();
    EXPECT_EQ(g_itemMgr->getNum(3002), 1);
    // Other talismans leave the counter where it is.
    g_charMgr->magatamaPeriodFrames = 5;
    g_charMgr->equipTalisman = 0;
    g_charMgr->updateConditionTimers();
    EXPECT_EQ(g_charMgr->magatamaPeriodFrames, 5);
}

TEST_F(Stamina, HandAndEmblemTimersStartAsTheDrawsDecide)
{
    struct Case {
        i32 talisman;
        i32 period;
        i32 length;
        i32 CCharacterMgr::*timer;
    };
    for (const Case& c : {Case{2, 1200, 240, &CCharacterMgr::handTimer},
             Case{5, 600, 120, &CCharacterMgr::emblemTimer}}) {
        SCOPED_TRACE(c.talisman);
        g_random.seed(1234);
        // Seeded like g_random, so it repeats the draws the manager will make. This holds while
        // the manager draws once per period; one draw more would put the two out of step.
        CRandom twin(1234);
        CCharacterMgr& m = *g_charMgr;
        m.equipTalisman = c.talisman;
        m.*c.timer = 0;
        int started = 0;
        for (int period = 0; period < 20; ++period) {
            for (int frame = 0; frame < c.period; ++frame) {
                // Starting comes before counting down, so a timer started in this frame loses its
                // first count at once: 240 becomes 239.
                m.updateConditionTimers();
                m.countDownConditionTimers();
            }
            // Scales a 32-bit draw to 0 to 99, and an even result starts the timer. The division
            // can just reach 100 at the very top of the range, which the remainder turns into 0.
            const bool even = ((twin.random() / 42949672u) % 100u) % 2 == 0;
            // A timer started at the period's last frame has counted down once since.
            if (even) {
                EXPECT_EQ(m.*c.timer, c.length - 1) << period;
                ++started;
            } else {
                EXPECT_EQ(m.*c.timer, 0) << period;
            }
            m.*c.timer = 0;
        }
        // Both outcomes have to occur among the 20 periods, or one of the branches above would
        // have gone unchecked.
        EXPECT_GT(started, 0);
        EXPECT_LT(started, 20);
    }
}

} // namespace
