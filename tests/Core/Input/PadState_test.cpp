/*
 * Drives the pad code against a fake DirectInput device and checks what a frame makes of the raw
 * reading. The fixture installs a new global manager per test; plug() attaches a fake controller
 * and opens it, and frame() loads a raw state and runs g_padState.update(). Results are then read
 * from three globals: the logical bits and scaled sticks in g_padState, the per-pad record in
 * g_padRecords[0], and the connection and layout flags in g_padMgr. Since held sets carry over
 * between frames, the order of frame() calls matters.
 */
#include "Core/Input/CPadMgr.h"
#include "Core/Input/PadState.h"
#include "Host/dinput/FakeInput.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using host::test::FakePadState;

class Pad : public ::testing::Test {
protected:
    void SetUp() override
    {
        di = inputtest::makeDirectInput();
        ASSERT_NE(di, nullptr);
        g_padMgr = new CPadMgr();
        // Delay of 28 frames, then an interval of 8. The repeat test's expected frames 29, 37 and
        // 45 follow from these two numbers.
        g_padMgr->setRepeat(28, 8);
    }
    void TearDown() override
    {
        // The pad is released while its manager still exists, and the DirectInput object goes last
        // because the pad was opened from it.
        g_padMgr->releasePad();
        delete g_padMgr;
        g_padMgr = nullptr;
        di->Release();
    }
    // The product name selects the layout: the Xbox and wireless tests pass names that set xboxPad
    // or otherPad. A failed ASSERT here only leaves this helper, not the calling test.
    void plug(const char* name = "Generic USB Joystick")
    {
        fake->plugPad(name);
        ASSERT_EQ(g_padMgr->openPad(di, inputtest::fakeWindow()), 0);
        ASSERT_EQ(g_padMgr->connected, 1);
    }
    // One frame with the pad in `state`.
    void frame(const FakePadState& state)
    {
        fake->setPad(0, state);
        g_padState.update();
    }

    host::test::ScopedFakeInput fake;
    dinput::IDirectInput8A* di = nullptr;
};

FakePadState withButton(int b)
{
    FakePadState s;
    // DirectInput marks a pressed button with the high bit of its byte.
    s.buttons[b] = 0x80;
    return s;
}

TEST_F(Pad, RawReadsBecomeLogicalBitsAndStickValues)
{
    plug();
    struct Case {
        const char* what;
        FakePadState state;
        u32 held;
        i32 leftX;
    };
    auto axisX = [](dinput::LONG v) {
        FakePadState s;
        s.axes[0] = v;
        return s;
    };
    auto hat = [](dinput::DWORD pov) {
        FakePadState s;
        s.pov = pov;
        return s;
    };
    // Hat angles are hundredths of a degree clockwise from up, so 4500 is 45 degrees and sets two
    // direction bits at once. Axis values are stored divided by 8 with the fraction dropped: 500
    // gives 62 and sets a direction bit, while 480 gives 60 and does not. The raw dead zone
    // includes 300 itself, so 301 is the first value through, as 37.
    const Case cases[] = {
        {"hat up-right", hat(4500), 0x3000, 0},
        {"hat down-left", hat(22500), 0xC000, 0},
        {"hat centred", hat(dinput::kPovCentred), 0, 0},
        {"button 11", withButton(11), 0x800, 0},
        {"button 12 is not a logical bit", withButton(12), 0, 0},
        {"lX 500", axisX(500), 0x20000, 62},
        {"lX 480", axisX(480), 0, 60},
        {"lX -500", axisX(-500), 0x80000, -62},
        {"lX 300 in the raw dead zone", axisX(300), 0, 0},
        {"lX 301", axisX(301), 0, 37},
    };
    for (const Case& c : cases) {
        frame(c.state);
        EXPECT_EQ(g_padState.held, c.held) << c.what;
        EXPECT_EQ(g_padRecords[0].leftX, c.leftX) << c.what;
    }
}

// Two dead zones act in turn. Each axis first loses 32 and is scaled by 127 / 94, so a stored 40
// becomes 8 * 127 / 94 = 10. The scaled pair is then dropped if it lies inside the radius, which
// is why leftScaledX can be 10 while leftOutX is 0. stickActive follows the final outputs, not the
// scaled ones.
TEST_F(Pad, StickOutputsScaleAndDropInsideTheRadialDeadZone)
{
    plug();
    struct Case {
        dinput::LONG lX, lY;
        i16 scaledX, outX, outY;
    };
    // Stored values are raw / 8: 320 -> 40, 1000 -> 125.
    const Case cases[] = {
        {320, 0, 10, 0, 0}, // (10, 0) lies inside the radius of 12
        {1000, 0, 125, 125, 0}, // (125 - 32) * 127 / 94
        {-1000, 1000, -125, -125, 125},
        {800, 0, 91, 91, 0}, // (100 - 32) * 127 / 94
    };
    for (const Case& c : cases) {
        FakePadState s;
        s.axes[0] = c.lX;
        s.axes[1] = c.lY;
        frame(s);
        EXPECT_EQ(g_padState.leftScaledX, c.scaledX) << c.lX;
        EXPECT_EQ(g_padState.leftOutX, c.outX) << c.lX;
        EXPECT_EQ(g_padState.leftOutY, c.outY) << c.lX;
        EXPECT_EQ(g_padState.stickActive, (c.outX || c.outY) ? 1 : 0);
    }
}

TEST_F(Pad, HeldButtonsRepeatAfterTheDelayThenEveryIntervalExceptTheNonRepeatingOnes)
{
    plug();
    struct Case {
        int button;
        std::vector<int> repeatFrames;
    };
    // Button 0 fires on frame 1, at 1 + 28 = 29, then every 8 frames. Buttons 6 and 11 fire on the
    // first frame only, however long they are held.
    const Case cases[] = {{0, {1, 29, 37, 45}}, {6, {1}}, {11, {1}}};
    for (const Case& c : cases) {
        frame(FakePadState{}); // released: the held set changes
        std::vector<int> seen;
        for (int f = 1; f <= 50; ++f) {
            frame(withButton(c.button));
            if (g_padState.repeat & (1u << c.button))
                seen.push_back(f);
            EXPECT_EQ((g_padState.triggered & (1u << c.button)) != 0, f == 1);
        }
        EXPECT_EQ(seen, c.repeatFrames) << "button " << c.button;
    }
}

// The lock is set after the first frame has already reported the press. The loop runs to frame 40,
// past 29 and 37 where an unlocked button would repeat. Adding button 1 changes the held set and
// clears the lock, and the repeat word then carries only the new button, not the one still held.
TEST_F(Pad, LockedRepeatWaitsForTheHeldSetToChange)
{
    plug();
    frame(withButton(0));
    g_padState.repeatLocked = 1;
    for (int f = 2; f <= 40; ++f) {
        frame(withButton(0));
        EXPECT_EQ(g_padState.repeat, 0u) << f;
    }
    FakePadState two = withButton(0);
    two.buttons[1] = 0x80;
    frame(two);
    EXPECT_EQ(g_padState.repeatLocked, 0);
    EXPECT_EQ(g_padState.repeat, 0x2u);
}

// On the combined axis the sign tells the triggers apart: positive Z sets 0x400 and negative Z
// sets 0x800, so both can't show together. Once Rz has moved, Z and Rz each drive one bit, and 600
// on both gives 0xC00.
TEST_F(Pad, XboxTriggersComeFromOneCombinedAxisUntilRzMoves)
{
    plug("Controller (XBOX 360 For Windows)");
    ASSERT_EQ(g_padMgr->xboxPad, 1);
    FakePadState s;
    s.axes[2] = 800;
    frame(s);
    EXPECT_EQ(g_padState.held & 0xC00, 0x400u);
    s.axes[2] = -800;
    frame(s);
    EXPECT_EQ(g_padState.held & 0xC00, 0x800u);
    // Separate trigger axes once Rz has been seen.
    s.axes[2] = 600;
    s.axes[5] = 600;
    frame(s);
    EXPECT_EQ(g_padState.held & 0xC00, 0xC00u);
    EXPECT_EQ(g_padRecords[0].zSeen, 1);
}

// The layout is settled from live readings, not at open time: Rx and Ry both at -1000 turn
// otherPad from 1 to 2. When Rx returns to 0 the value becomes 0, not the initial 1.
TEST_F(Pad, AWirelessControllerWithTriggersOnRxRyIsTheSecondLayout)
{
    plug("Wireless Controller");
    ASSERT_EQ(g_padMgr->otherPad, 1);
    FakePadState s;
    s.axes[3] = -1000;
    s.axes[4] = -1000;
    frame(s);
    EXPECT_EQ(g_padMgr->otherPad, 2);
    EXPECT_EQ(g_padRecords[0].rightX, 0); // Rx is a trigger here, not a stick
    s.axes[3] = 0;
    frame(s);
    EXPECT_EQ(g_padMgr->otherPad, 0);
}

// The loss is noticed inside update(), which clears the held bits even though the fake still has
// button 0 down, and drops the device. A later readState() reports failure with 1.
TEST_F(Pad, ALostPadIsReleasedAndReadsNothing)
{
    plug();
    frame(withButton(0));
    ASSERT_EQ(g_padState.held, 1u);
    fake->losePad(0);
    frame(withButton(0));
    EXPECT_EQ(g_padState.held, 0u);
    EXPECT_EQ(g_padMgr->connected, 0);
    EXPECT_EQ(g_padDevice, nullptr);
    EXPECT_EQ(g_padMgr->readState(&g_padRecords[0]), 1);
}

TEST_F(Pad, AnAcquireThatKeepsAnsweringInputLostIsGivenUp)
{
    fake->plugPad("Generic");
    fake->setAcquireLost(-1);
    EXPECT_EQ(g_padMgr->openPad(di, inputtest::fakeWindow()), 1);
    EXPECT_EQ(g_padMgr->connected, 0);
    // Bounds the retries, so a device that keeps answering input lost can't hang openPad().
    EXPECT_LE(fake->acquireCalls(), 16);
}

// A missing controller is a normal case and shows no box, whereas a controller that is present but
// fails a set-up step shows exactly one. Both return 1, so the return value alone doesn't tell
// them apart.
TEST_F(Pad, OpenWithoutControllerIsSilentAndFailingSetUpStepsWarn)
{
    inputtest::BoxRecorder boxes;
    EXPECT_EQ(g_padMgr->openPad(di, inputtest::fakeWindow()), 1);
    EXPECT_TRUE(boxes.texts.empty());

    fake->plugPad("Generic");
    struct Case {
        dinput::DeviceStep step;
        const char* text;
    };
    const Case cases[] = {
        {dinput::DeviceStep::DataFormat, "コントローラーのデータフォーマットを設定できません"},
        {dinput::DeviceStep::CooperativeLevel, "コントローラーの協調モード設定できません"},
        {dinput::DeviceStep::Property, "コントローラーのプロパティを設定できません"},
    };
    for (const Case& c : cases) {
        fake->failStep(dinput::DeviceKind::Controller, c.step, dinput::DIERR_GENERIC);
        boxes.texts.clear();
        EXPECT_EQ(g_padMgr->openPad(di, inputtest::fakeWindow()), 1);
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], c.text);
        EXPECT_EQ(g_padMgr->connected, 0);
        // The step is repaired and the pad released so that the next case meets only its own
        // failure.
        fake->failStep(dinput::DeviceKind::Controller, c.step, dinput::DI_OK);
        g_padMgr->releasePad();
    }
}

} // namespace
