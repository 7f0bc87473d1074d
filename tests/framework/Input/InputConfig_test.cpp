/*
 * Checks how CInputConfig turns the raw pad words and keyboard bytes into an answer for each
 * action. The tests write g_padState and g_keyboard directly and then query the one shared config,
 * so no device is involved. That config and the input globals outlive each test, which is why
 * SetUp clears the inputs and puts the default bindings and masks back. Other tests cover the
 * conditions that silence the queries, the switch between pad and keyboard mode, and which actions
 * may share a binding.
 */
#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/PadState.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "framework/Trophy/OverlayWatcherReset.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Keyboard scan codes, used as indices into the g_keyboard arrays.
constexpr u32 kZ = 44;
constexpr u32 kA = 30;
constexpr u32 kD = 32;

class InputConfig : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::memset(&g_padState, 0, sizeof(g_padState));
        std::memset(&g_keyboard, 0, sizeof(g_keyboard));
        g_inputDisabled = 0;
        // Queries answer nothing while the window is inactive, so the flag must be on before a
        // test can expect any input.
        getDisplaySettings().active = 1;
        CInputConfig& c = getInputConfig();
        for (i32 a = 0; a < kActionCount; ++a) {
            c.padBinding[a] = getDefaultPadBinding(a);
            c.keyBinding[a] = getDefaultKeyBinding(0, a);
        }
        for (i32 b = 0; b < 16; ++b)
            c.padMasks[b] = getDefaultPadMaskOfLayout(b, false);
    }
    void TearDown() override
    {
        // Runs after every test, including those that never created a watcher.
        vwtest::deleteOverlayWatcher();
        g_inputDisabled = 0;
    }
    // A key that was pressed earlier has only its down byte set, while a new press sets all three.
    // Other keys are left alone, so calls add up and several keys can be held at once.
    static void holdKey(u32 code, bool pressedNow)
    {
        g_keyboard.down[code] = 0x80;
        g_keyboard.triggered[code] = pressedNow ? 0x80 : 0;
        g_keyboard.repeat[code] = pressedNow ? 0x80 : 0;
    }
    CInputConfig& config = getInputConfig();
};

TEST_F(InputConfig, QueriesAnswerFromThePadWordsAndTheKeyboard)
{
    struct Case {
        const char* what;
        i32 action;
        u32 held, triggered, repeat;
        u32 key; // 0: none
        bool keyPressedNow;
        bool down, press, repeating, justDown, justPress;
    };
    // isActionDown answers for the moment of the press and isActionPress for as long as the input
    // is held: with held 0x1 and triggered 0, the first is false and the second true. The two Just
    // queries leave out the keyboard and the left stick, so key Z or 0x10000 alone does not
    // satisfy them, but the hat bit in 0x11000 does.
    const Case cases[] = {
        {"Decide on pad button 0 pressed", kActionDecide, 0x1, 0x1, 0x1, 0, false, true, true, true, true, true},
        {"Decide held on", kActionDecide, 0x1, 0, 0, 0, false, false, true, false, false, true},
        {"Decide by key Z", kActionDecide, 0, 0, 0, kZ, true, true, true, true, false, false},
        {"Decide by a held Z", kActionDecide, 0, 0, 0, kZ, false, false, true, false, false, false},
        {"Up from the left stick alone", kActionUp, 0x10000, 0x10000, 0, 0, false, true, true, false, false, false},
        {"Up from stick and hat together", kActionUp, 0x11000, 0x11000, 0, 0, false, true, true, false, true, true},
        {"light up has no pad binding", kActionLightUp, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, false, false, false, false,
            false, false},
        {"Cancel ignores another button", kActionCancel, 0x1, 0x1, 0x1, 0, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        // holdKey only adds keys, so the key of the row before must be cleared here.
        std::memset(&g_keyboard, 0, sizeof(g_keyboard));
        g_padState.held = c.held;
        g_padState.triggered = c.triggered;
        g_padState.repeat = c.repeat;
        if (c.key)
            holdKey(c.key, c.keyPressedNow);
        EXPECT_EQ(config.isActionDown(c.action), c.down) << c.what;
        EXPECT_EQ(config.isActionPress(c.action), c.press) << c.what;
        EXPECT_EQ(config.isActionRepeat(c.action), c.repeating) << c.what;
        EXPECT_EQ(config.isActionJustDown(c.action), c.justDown) << c.what;
        EXPECT_EQ(config.isActionJustPress(c.action), c.justPress) << c.what;
    }
}

TEST_F(InputConfig, NothingAnswersWhileTheOverlayIsShownTheWindowInactiveOrInputDisabled)
{
    // The loop writes overlayActive through g_trophyMgr, so the watcher has to exist first.
    createOverlayWatcher();
    auto everything = [] {
        g_padState.held = g_padState.triggered = g_padState.repeat = 0xFFFFFF;
        g_padState.rightOutX = 90;
        holdKey(kZ, true);
    };
    for (int blocker = 0; blocker < 3; ++blocker) {
        // SetUp runs again to undo the last round's blocker and input. The lines after it then
        // switch on exactly one blocker: the overlay for 0, the inactive window for 1, disabled
        // input for 2.
        SetUp();
        g_trophyMgr->overlayActive = blocker == 0;
        getDisplaySettings().active = blocker == 1 ? 0 : 1;
        g_inputDisabled = blocker == 2;
        everything();
        for (i32 a = 0; a < kActionCount; ++a) {
            EXPECT_FALSE(config.isActionDown(a)) << blocker;
            EXPECT_FALSE(config.isActionPress(a)) << blocker;
            EXPECT_FALSE(config.isActionJustRepeat(a)) << blocker;
        }
        EXPECT_EQ(config.getRightStickX(), 0.0f) << blocker;
    }
    g_trophyMgr->overlayActive = 0;
    EXPECT_FALSE(config.isActionDown(kActionCount));
    EXPECT_FALSE(config.isActionPress(-1));
}

TEST_F(InputConfig, RightStickFallsBackToTheLightKeysOnlyWhileCentred)
{
    EXPECT_EQ(config.getRightStickX(), 0.0f);
    holdKey(kA, false);
    EXPECT_EQ(config.getRightStickX(), -127.0f);
    // A is still held from above, so the two full deflections cancel: -127 + 127 = 0.
    holdKey(kD, false);
    EXPECT_EQ(config.getRightStickX(), 0.0f); // both held
    g_padState.rightOutX = 40;
    EXPECT_EQ(config.getRightStickX(), 40.0f);
    holdKey(17, false); // W: light up
    // The axes fall back separately: X follows the stick at 40, while Y is still centred and takes
    // the key.
    EXPECT_EQ(config.getRightStickY(), -127.0f);
}

TEST_F(InputConfig, DetectDevicePrefersPadInputAndKeepsTheModeWithoutInput)
{
    config.keyboardMode = 0;
    holdKey(kZ, false);
    config.detectDevice();
    EXPECT_EQ(config.keyboardMode, 1u);

    // Z is still down, so both devices have input at once and the pad wins.
    g_padState.held = 0x1; // a bound button in the same frame
    config.detectDevice();
    EXPECT_EQ(config.keyboardMode, 0u);

    std::memset(&g_keyboard, 0, sizeof(g_keyboard));
    g_padState.held = 0;
    config.detectDevice();
    EXPECT_EQ(config.keyboardMode, 0u);

    // A tilted right stick counts as pad input without any button. The mode is set to keyboard
    // first, so the change to 0 must come from the stick.
    g_padState.rightOutY = -50;
    config.keyboardMode = 1;
    config.detectDevice();
    EXPECT_EQ(config.keyboardMode, 0u);
}

TEST_F(InputConfig, BindingSharingFollowsTheActionGroups)
{
    struct Case {
        i32 a, b;
        bool share;
    };
    const Case cases[] = {
        {kActionDecide, kActionAction, true},
        {kActionLightSwitch, kActionDash, false},
        {kActionItemRollLeft, kActionParallel, true},
        {kActionAction, kActionItemRollRight, false},
        {kActionDecide, kActionCancel, false},
        {kActionMessageNext, kActionDash, true},
        {kActionPause, kActionDash, false},
        {kActionUp, kActionDecide, false},
        {kActionDecide, kActionCount, false},
    };
    // Both orders are tried because sharing must not depend on which action is named first.
    // kActionCount is not an action, so it shares with none.
    for (const Case& c : cases) {
        EXPECT_EQ(CInputConfig::canShareBinding(c.a, c.b), c.share) << c.a << " " << c.b;
        EXPECT_EQ(CInputConfig::canShareBinding(c.b, c.a), c.share) << c.b << " " << c.a;
    }
}

TEST_F(InputConfig, ResettingKeyboardBindingsTakesTheChosenLayout)
{
    config.resetKeyboardBindings(1);
    EXPECT_EQ(config.keyBinding[kActionUp], 17);
    EXPECT_EQ(config.keyBinding[kActionDecide], 28);
    config.resetKeyboardBindings(0);
    EXPECT_EQ(config.keyBinding[kActionPause], 1);
    // Layout 0 had bound Decide to Z, so the 0 found afterwards comes from this reset.
    config.resetKeyboardBindings(2);
    EXPECT_EQ(config.keyBinding[kActionDecide], 0);
}

} // namespace
