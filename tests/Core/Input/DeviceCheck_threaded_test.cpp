#include "Core/Input/CPadMgr.h"
#include "Core/Input/DeviceCheckThread.h"
#include "Core/Input/InputSystem.h"
#include "Host/dinput/FakeInput.h"
#include "Host/host/Clock.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Waits (without a time limit of its own: CTest's timeout bounds it) until
// the device-check thread sleeps on the manual clock again.
void waitForSleeper(host::test::ManualClock& clock)
{
    while (clock.sleepers() == 0)
        std::this_thread::yield();
}

class DeviceCheck : public ::testing::Test {
protected:
    void start()
    {
        instance = nullptr;
        window = inputtest::fakeWindow();
        InputInitParams params{&instance, &window};
        ASSERT_EQ(inputInit(&params), 0);
        waitForSleeper(clock.get());
    }
    // Moves the clock on and waits until the thread has finished a round.
    void advanceToNextRound(double ms)
    {
        const unsigned before = g_deviceCheckRounds.load();
        clock->advanceMs(ms);
        while (g_deviceCheckRounds.load() == before)
            std::this_thread::yield();
    }

    host::test::ScopedManualClock clock;
    host::test::ScopedFakeInput fake;
    dinput::HINSTANCE instance = nullptr;
    dinput::HWND window = nullptr;
};

TEST_F(DeviceCheck, ALostPadIsOpenedAgainWithinASecondAndTermJoinsTheThread)
{
    fake->plugPad("Generic USB Joystick");
    start();
    ASSERT_EQ(g_padMgr->connected, 1);

    fake->losePad(0);
    g_padState.update();
    ASSERT_EQ(g_padMgr->connected, 0);
    fake->plugPad("Generic USB Joystick");

    // The thread sleeps 1 s between looks: 1.1 s later it has looked again.
    advanceToNextRound(1100);
    EXPECT_EQ(g_padMgr->connected, 1);
    EXPECT_NE(g_padDevice, nullptr);

    inputTerm();
    EXPECT_EQ(g_padMgr, nullptr);
    EXPECT_EQ(g_padDevice, nullptr);
}

TEST_F(DeviceCheck, APadPluggedInDuringPlayIsFoundOnTheNextRound)
{
    start();
    ASSERT_EQ(g_padMgr->connected, 0);
    fake->plugPad("Wireless Controller");
    clock->advanceMs(999);
    EXPECT_EQ(g_padMgr->connected, 0);
    advanceToNextRound(1);
    EXPECT_EQ(g_padMgr->connected, 1);
    EXPECT_EQ(g_padMgr->otherPad, 1);
    inputTerm();
}

TEST_F(DeviceCheck, TermStopsASleepingThreadAtOnce)
{
    start();
    inputTerm(); // returns although no time passes on the manual clock
    EXPECT_EQ(g_padMgr, nullptr);
}

} // namespace
