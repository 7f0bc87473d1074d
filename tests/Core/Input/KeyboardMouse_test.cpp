/*
 * Checks how the global keyboard and mouse objects turn raw device samples into held, pressed,
 * repeated and released states. A test sets what the fake DirectInput will report, calls update()
 * once per simulated frame and then asks the object. Presses and movement starts compare one
 * sample with the one before, so the order and number of updates matter. The last tests make the
 * start itself fail, step by step or through missing arguments, and expect a result of 1.
 */
#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/InputDeviceCommon.h"
#include "Host/dinput/FakeInput.h"
#include "InputTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

using dinput::DeviceKind;
using dinput::DeviceStep;

namespace {

class KeyboardMouse : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The objects are globals and outlive a test; a key or button left over from the previous
        // one would count as already held and hide the first press.
        std::memset(&g_keyboard, 0, sizeof(g_keyboard));
        std::memset(&g_mouse, 0, sizeof(g_mouse));
        di = inputtest::makeDirectInput();
        ASSERT_NE(di, nullptr);
    }
    void TearDown() override
    {
        // Devices go before the input object that made them. A test that starts only one device
        // leaves the other pointer null, and it is passed here all the same.
        releaseInputDevice(g_keyboard.device);
        releaseInputDevice(g_mouse.device);
        di->Release();
    }

    host::test::ScopedFakeInput fake;
    dinput::IDirectInput8A* di = nullptr;
};

constexpr u32 kZ = 44;

TEST_F(KeyboardMouse, HeldKeyRepeatsOnItsFirstFrameThenFromTheTwentiethAndReleasesOnce)
{
    ASSERT_EQ(g_keyboard.init(di, inputtest::fakeWindow()), 0);
    fake->pressKey(kZ);
    // Running on to frame 23 shows that the repeat comes on every frame from the 20th, not once.
    // Frames 2 to 19 must stay silent although the key is down.
    for (int frame = 1; frame <= 23; ++frame) {
        g_keyboard.update();
        const bool expectRepeat = frame == 1 || frame >= 20;
        EXPECT_EQ(g_keyboard.keyRepeat(kZ), expectRepeat) << "frame " << frame;
        EXPECT_EQ(g_keyboard.keyTriggered(kZ), frame == 1) << "frame " << frame;
        EXPECT_TRUE(g_keyboard.keyDown(kZ));
    }
    fake->releaseKey(kZ);
    g_keyboard.update();
    EXPECT_FALSE(g_keyboard.keyDown(kZ));
    // Holds 0x80 like a raw key sample, not 1, and only for the one update that saw the key go up.
    EXPECT_EQ(g_keyboard.released[kZ], 0x80);
    g_keyboard.update();
    EXPECT_EQ(g_keyboard.released[kZ], 0);
}

TEST_F(KeyboardMouse, FailedReadKeepsHeldKeysButReportsNoPressAgain)
{
    ASSERT_EQ(g_keyboard.init(di, inputtest::fakeWindow()), 0);
    fake->pressKey(kZ);
    g_keyboard.update();
    ASSERT_TRUE(g_keyboard.keyTriggered(kZ));
    fake->keyboardReadFails = true;
    for (int frame = 0; frame < 3; ++frame) {
        g_keyboard.update();
        EXPECT_TRUE(g_keyboard.keyDown(kZ));
        EXPECT_FALSE(g_keyboard.keyTriggered(kZ));
        EXPECT_FALSE(g_keyboard.keyRepeat(kZ));
    }
    // Back in the foreground with the key still held: no new press.
    fake->keyboardReadFails = false;
    // Works only if the failed reads kept the key as held: had they cleared it, this sample would
    // look like up to down and report a second press.
    g_keyboard.update();
    EXPECT_FALSE(g_keyboard.keyTriggered(kZ));
}

TEST_F(KeyboardMouse, MouseMoveStartsOnceAndButtonPressesAreEdges)
{
    ASSERT_EQ(g_mouse.init(di, inputtest::fakeWindow()), 0);
    struct Frame {
        dinput::LONG dx;
        dinput::BYTE left;
        u32 xStarted;
        bool leftTriggered;
    };
    // A start is a non-zero move after a zero one: 5 starts, 3 continues, 0 stops and -2 starts
    // again. The button follows the same pattern, with 0x80 meaning down.
    const Frame frames[] = {{5, 0x80, 1, true}, {3, 0x80, 0, false}, {0, 0, 0, false}, {-2, 0x80, 1, true}};
    for (const Frame& f : frames) {
        fake->mouseNext.lX = f.dx;
        fake->mouseNext.rgbButtons[0] = f.left;
        g_mouse.update();
        EXPECT_EQ(g_mouse.dx, f.dx);
        EXPECT_EQ(g_mouse.xStarted, f.xStarted) << "dx " << f.dx;
        EXPECT_EQ(g_mouse.isLeftTriggered(), f.leftTriggered) << "dx " << f.dx;
        EXPECT_EQ(g_mouse.isLeftDown(), f.left != 0);
    }
}

TEST_F(KeyboardMouse, FailedMouseReadClearsPressesAndMovementStarts)
{
    ASSERT_EQ(g_mouse.init(di, inputtest::fakeWindow()), 0);
    fake->mouseNext.lX = 4;
    fake->mouseNext.lZ = 120;
    fake->mouseNext.rgbButtons[1] = 0x80;
    g_mouse.update();
    ASSERT_TRUE(g_mouse.isRightTriggered());
    ASSERT_TRUE(g_mouse.isWheelTriggered());
    fake->mouseReadFails = true;
    g_mouse.update();
    // Same rule as for the keyboard: the held state survives the failed read, while whatever
    // should last one frame is dropped.
    EXPECT_TRUE(g_mouse.isRightDown());
    EXPECT_FALSE(g_mouse.isRightTriggered());
    EXPECT_FALSE(g_mouse.isWheelTriggered());
    EXPECT_EQ(g_mouse.xStarted, 0u);
}

TEST_F(KeyboardMouse, EachFailingStartStepShowsItsWarningAndLeavesTheDeviceReadingNothing)
{
    // The mouse has one start step more than the keyboard, setting a property.
    struct Case {
        DeviceKind kind;
        DeviceStep step;
        const char* text;
    };
    const Case cases[] = {
        {DeviceKind::Keyboard, DeviceStep::Create, "NO KEYBOARD!"},
        {DeviceKind::Keyboard, DeviceStep::DataFormat, "キーボードのデータフォーマットを設定できません"},
        {DeviceKind::Keyboard, DeviceStep::CooperativeLevel, "キーボードの協調モードを設定できません"},
        {DeviceKind::Mouse, DeviceStep::Create, "NO MOUSE!"},
        {DeviceKind::Mouse, DeviceStep::DataFormat, "マウスのデータフォーマットを設定できません"},
        {DeviceKind::Mouse, DeviceStep::CooperativeLevel, "マウスの協調モードを設定できません"},
        {DeviceKind::Mouse, DeviceStep::Property, "マウスのプロパティを設定できません"},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case, so a failure set for one step does not carry over into the
        // next. It hides the fixture's fake and has to exist before the input object is made.
        host::test::ScopedFakeInput local;
        local->failStep(c.kind, c.step, dinput::DIERR_GENERIC);
        // Key and button are pressed so that "not down" below proves the device is not read, and
        // not merely that nothing was pressed.
        local->pressKey(kZ);
        local->mouseNext.rgbButtons[0] = 0x80;
        dinput::IDirectInput8A* input = inputtest::makeDirectInput();
        inputtest::BoxRecorder boxes;
        std::memset(&g_keyboard, 0, sizeof(g_keyboard));
        std::memset(&g_mouse, 0, sizeof(g_mouse));
        const i32 result = c.kind == DeviceKind::Keyboard ? g_keyboard.init(input, inputtest::fakeWindow())
                                                          : g_mouse.init(input, inputtest::fakeWindow());
        EXPECT_EQ(result, 1);
        // Exactly one box: the start ends at the failing step and shows no further warnings. It
        // must stop the test, as the next line reads the first text.
        ASSERT_EQ(boxes.texts.size(), 1u);
        EXPECT_EQ(boxes.texts[0], c.text);
        // Both are updated although only one was started, so update() also has to cope with an
        // object that is all zero.
        g_keyboard.update();
        g_mouse.update();
        EXPECT_FALSE(c.kind == DeviceKind::Keyboard ? g_keyboard.keyDown(kZ) : g_mouse.isLeftDown()) << c.text;
        releaseInputDevice(g_keyboard.device);
        releaseInputDevice(g_mouse.device);
        input->Release();
    }
}

TEST_F(KeyboardMouse, WithoutInputObjectOrWindowNothingStarts)
{
    EXPECT_EQ(g_keyboard.init(nullptr, inputtest::fakeWindow()), 1);
    EXPECT_EQ(g_keyboard.present, 0);
    // The input object is valid here and only the window is missing; the null device checked below
    // shows that none is left behind.
    EXPECT_EQ(g_mouse.init(di, nullptr), 1);
    EXPECT_EQ(g_mouse.present, 0);
    EXPECT_EQ(g_mouse.device, nullptr);
}

} // namespace
