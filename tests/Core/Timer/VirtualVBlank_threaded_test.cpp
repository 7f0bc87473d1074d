#include "Core/Timer/VirtualVBlank.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/Thread/CThread.h"
#include "Host/host/Clock.h"
#include "Host/win32/Thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>

namespace {

constexpr std::int64_t kSecond = 1'000'000'000;

// The timer on a manual clock: time moves only when the test says so.
class VirtualVBlankTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_frameRate = 60;
        // A quit flag an earlier test left set would hold every queued copy back.
        g_quitRequested = 0;
        ASSERT_TRUE(startVirtualVBlank());
        waitFor([&] { return m_clock->sleepers() == 1; }, "the timer to sleep");
    }
    void TearDown() override
    {
        stopVirtualVBlank();
        g_frameRate = 60;
        g_vblankCallbackPending = 0;
    }

    // Polls until `done`; the guard only turns a hang into a failure.
    static void waitFor(const std::function<bool()>& done, const char* what)
    {
        auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "gave up waiting for " << what;
            win32::Sleep(0);
        }
    }

    // Waits until the timer has counted `ticks` and sleeps again: every due tick is then done.
    void settle(u64 ticks)
    {
        waitFor([&] { return g_vblankCount.load() >= ticks; }, "the ticks");
        waitFor([&] { return m_clock->sleepers() == 1; }, "the timer to sleep");
        EXPECT_EQ(g_vblankCount.load(), ticks);
    }

    host::test::ScopedManualClock m_clock;
};

TEST_F(VirtualVBlankTest, CountsSixtyTicksPerSecondWithoutDrift)
{
    m_clock->advanceNs(kSecond);
    settle(60);
    EXPECT_EQ(g_vblanksSinceFlip.load(), 60u);

    // A minute more in uneven steps: the ticks keep to their schedule.
    const std::int64_t step = 7'000'001;
    std::int64_t moved = 0;
    while (moved + step <= 60 * kSecond) {
        m_clock->advanceNs(step);
        moved += step;
    }
    m_clock->advanceNs(60 * kSecond - moved);
    settle(61 * 60);
}

TEST_F(VirtualVBlankTest, CatchesUpAfterStarvation)
{
    m_clock->advanceNs(kSecond);
    settle(60);
    m_clock->advanceMs(100); // the thread held up for 100 ms
    settle(66);
    // The next tick is still on the original schedule: 67 periods from the start.
    const std::int64_t period = kSecond / 60;
    m_clock->advanceNs(67 * period - kSecond - 100'000'000 - 1);
    settle(66);
    m_clock->advanceNs(1);
    settle(67);
}

TEST_F(VirtualVBlankTest, LowerFrameRateTakesEffectFromTheNextTick)
{
    m_clock->advanceNs(kSecond);
    settle(60);
    g_frameRate = 30;
    m_clock->advanceNs(kSecond);
    settle(90);
}

std::atomic<int> g_calls{0};
void countCall() { g_calls.fetch_add(1); }

TEST_F(VirtualVBlankTest, CallsThePendingCallbackOncePerTick)
{
    g_calls = 0;
    g_vblankCallback = &countCall;
    g_vblankCallbackPending = 2;
    m_clock->advanceNs(3 * (kSecond / 60));
    settle(3);
    EXPECT_EQ(g_calls.load(), 2);
    EXPECT_EQ(g_vblankCallbackPending.load(), 0);
}

TEST_F(VirtualVBlankTest, RunsQueuedCopiesOnTheNextTick)
{
    char src[8][4];
    char dst[8][4] = {};
    for (int i = 0; i < 8; ++i) {
        std::memset(src[i], 'a' + i, sizeof src[i]);
        ASSERT_TRUE(queueVBlankCopy(dst[i], src[i], sizeof src[i]));
    }
    EXPECT_FALSE(queueVBlankCopy(dst[0], src[0], 4)); // all eight entries taken
    m_clock->advanceNs(kSecond / 60);
    settle(1);
    EXPECT_EQ(std::memcmp(src, dst, sizeof src), 0);

    // While the platform is quitting the copies wait.
    char late = 'x';
    char into = 0;
    g_quitRequested = 1;
    ASSERT_TRUE(queueVBlankCopy(&into, &late, 1));
    m_clock->advanceNs(kSecond / 60);
    settle(2);
    g_quitRequested = 0;
    EXPECT_EQ(into, 0);
}

unsigned waitOnce(void* arg)
{
    waitVBlank();
    static_cast<std::atomic<bool>*>(arg)->store(true);
    return 0;
}

TEST_F(VirtualVBlankTest, WaitReturnsOnceATickComes)
{
    std::atomic<bool> returned{false};
    CThread waiter(&waitOnce, &returned, 0, true, "waiter");
    // The waiter may start before or after any one tick; each tick is a chance to return.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (u64 ticks = 1; !returned.load(); ++ticks) {
        ASSERT_LT(std::chrono::steady_clock::now(), giveUp) << "waitVBlank did not return";
        m_clock->advanceNs(kSecond / 60);
        settle(ticks);
        win32::Sleep(0);
    }
    waiter.join();
}

TEST_F(VirtualVBlankTest, StopEndsTheThreadAndReleasesWaiters)
{
    std::atomic<bool> returned{false};
    CThread waiter(&waitOnce, &returned, 0, true, "waiter");
    stopVirtualVBlank(); // the clock never moved: no tick came
    waiter.join();
    EXPECT_TRUE(returned.load());
    EXPECT_EQ(g_vblankThread, nullptr);
    m_clock->advanceNs(kSecond);
    EXPECT_EQ(g_vblankCount.load(), 0u);
    waitVBlank(); // with no timer, nothing to wait for
}

TEST(VirtualVBlankSystemClock, TicksOnTheRealClock)
{
    ASSERT_TRUE(startVirtualVBlank());
    EXPECT_FALSE(startVirtualVBlank()); // one timer at a time
    u64 before = g_vblankCount.load();
    waitVBlank();
    waitVBlank();
    EXPECT_GE(g_vblankCount.load(), before + 2);
    stopVirtualVBlank();
}

} // namespace
