/*
 * Answers the game's questions about actions by joining two sources: the pad words in g_padState,
 * tested against a mask built from the action's binding, and the keyboard, asked for the bound
 * key. Each query first checks that input is available and then that the action is in range,
 * because the key binding is read without a further check. detectDevice looks at the same bindings
 * to choose between keyboard and pad mode, and canShareBinding tells which actions may sit on one
 * button or key.
 */
#include "framework/Input/CInputConfig.h"

#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/CPadMgr.h"
#include "Core/Input/PadState.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Trophy/CTrophyMgr.h"

u8 g_inputDisabled = 0;

namespace {

constexpr u32 kLeftStickBits = 0xF0000;

// Leaves g_inputDisabled out on purpose of its callers: detectDevice still updates the pad layout
// while the game ignores actions, whereas inputAvailable adds that test.
bool overlayHiddenAndActive() { return !overlayBlocksInput() && getDisplaySettings().active.load() != 0; }

bool anyBit(u32 word, u32 mask) { return (word & mask) != 0; }

// An empty mask has nothing to press: it is never "just" pressed.
bool allBits(u32 word, u32 mask) { return mask != 0 && (word & mask) == mask; }

// Compares against the last action of each group, so it depends on the enum's order: 0 to 11 give
// group 0, 12 and 13 group 1, 14 to 21 group 2, 22 and 23 group 3, and the rest group 4.
i32 actionGroup(i32 action)
{
    if (action <= kActionPageRight)
        return 0;
    if (action <= kActionMessageSkip)
        return 1;
    if (action <= kActionLightRight)
        return 2;
    if (action <= kActionItemRollRight)
        return 3;
    return 4;
}

} // namespace

CInputConfig& getInputConfig()
{
    static CInputConfig config;
    return config;
}

bool inputAvailable() { return overlayHiddenAndActive() && !g_inputDisabled; }

u32 CInputConfig::bindingMask(i32 binding) const
{
    return binding >= 0 && binding < kPadButtons ? padMasks[binding] : 0;
}

u32 CInputConfig::actionMask(i32 action) const
{
    if (action < 0 || action >= kActionCount)
        return 0;
    u32 mask = bindingMask(padBinding[action]);
    // The four directions also answer to the left stick, whichever button they are bound to.
    switch (action) {
    case kActionUp:
        mask |= padbits::kLeftUp;
        break;
    case kActionLeft:
        mask |= padbits::kLeftLeft;
        break;
    case kActionDown:
        mask |= padbits::kLeftDown;
        break;
    case kActionRight:
        mask |= padbits::kLeftRight;
        break;
    default:
        break;
    }
    return mask;
}

bool CInputConfig::isActionDown(i32 action) const
{
    if (!inputAvailable() || action < 0 || action >= kActionCount)
        return false;
    // One bit of the mask is enough here. An action without a pad button has mask 0, which matches
    // nothing, and is left to its key.
    return anyBit(g_padState.triggered, actionMask(action)) || g_keyboard.keyTriggered(static_cast<u32>(keyBinding[action]));
}

bool CInputConfig::isActionPress(i32 action) const
{
    if (!inputAvailable() || action < 0 || action >= kActionCount)
        return false;
    return anyBit(g_padState.held, actionMask(action)) || g_keyboard.keyDown(static_cast<u32>(keyBinding[action]));
}

bool CInputConfig::isActionRepeat(i32 action) const
{
    if (!inputAvailable() || action < 0 || action >= kActionCount)
        return false;
    return anyBit(g_padState.repeat, actionMask(action)) || g_keyboard.keyRepeat(static_cast<u32>(keyBinding[action]));
}

bool CInputConfig::isActionJustDown(i32 action) const
{
    return inputAvailable() && action >= 0 && action < kActionCount && allBits(g_padState.triggered, actionMask(action));
}

bool CInputConfig::isActionJustPress(i32 action) const
{
    return inputAvailable() && action >= 0 && action < kActionCount && allBits(g_padState.held, actionMask(action));
}

bool CInputConfig::isActionJustRepeat(i32 action) const
{
    return inputAvailable() && action >= 0 && action < kActionCount && allBits(g_padState.repeat, actionMask(action));
}

f32 CInputConfig::getRightStickX() const
{
    if (!inputAvailable())
        return 0.0f;
    // Any deflection of the stick outranks the keys, even a slight one.
    if (g_padState.rightOutX != 0)
        return static_cast<f32>(g_padState.rightOutX);
    // Keys give full deflection only: left alone is -127, right alone 127, and both together
    // cancel to 0.
    f32 v = 0.0f;
    if (g_keyboard.keyDown(static_cast<u32>(keyBinding[kActionLightLeft])))
        v -= 127.0f;
    if (g_keyboard.keyDown(static_cast<u32>(keyBinding[kActionLightRight])))
        v += 127.0f;
    return v;
}

f32 CInputConfig::getRightStickY() const
{
    if (!inputAvailable())
        return 0.0f;
    if (g_padState.rightOutY != 0)
        return static_cast<f32>(g_padState.rightOutY);
    // Up counts as negative, down as positive.
    f32 v = 0.0f;
    if (g_keyboard.keyDown(static_cast<u32>(keyBinding[kActionLightUp])))
        v -= 127.0f;
    if (g_keyboard.keyDown(static_cast<u32>(keyBinding[kActionLightDown])))
        v += 127.0f;
    return v;
}

void CInputConfig::detectDevice()
{
    if (!overlayHiddenAndActive())
        return;
    secondPadLayout = (g_padMgr && g_padMgr->otherPad == 2) ? 1 : 0;
    // Every action's pad button counts, also those after a held key: pad
    // input in a frame wins over keyboard input in the same frame.
    u32 mask = 0;
    bool keyHeld = false;
    for (i32 a = 0; a < kActionCount; ++a) {
        // While input is disabled no key counts as held, so keyboardMode keeps its value.
        if (!g_inputDisabled && g_keyboard.keyDown(static_cast<u32>(keyBinding[a])))
            keyHeld = true;
        mask |= bindingMask(padBinding[a]);
    }
    if (keyHeld)
        keyboardMode = 1;
    if (g_inputDisabled)
        return;
    // bindingMask does not include the stick bits that actionMask adds, so they are joined in
    // here; the right stick is judged by its output values. With nothing held on either device the
    // mode stays as it was.
    if (anyBit(g_padState.held, mask | kLeftStickBits) || g_padState.rightOutX != 0 || g_padState.rightOutY != 0)
        keyboardMode = 0;
}

void CInputConfig::resetKeyboardBindings(u32 layout)
{
    // Only the keys are replaced; the pad bindings stay.
    for (i32 a = 0; a < kActionCount; ++a)
        keyBinding[a] = getDefaultKeyBinding(static_cast<i32>(layout), a);
}

bool CInputConfig::canShareBinding(i32 a, i32 b)
{
    // The directions and Pause come before kActionDecide and can't share with anything.
    if (a < kActionDecide || b < kActionDecide || a >= kActionCount || b >= kActionCount)
        return false;
    const i32 ga = actionGroup(a);
    const i32 gb = actionGroup(b);
    if (ga == gb)
        return false;
    const i32 kField = 2;
    // Group 2 may share with groups 0 and 1 but not with 3 or 4. PageLeft (group 0) and Action
    // (group 2) may share, Action and Dash (group 4) may not, while ItemRollLeft (group 3) and
    // Dash may.
    if (ga == kField || gb == kField) {
        const i32 other = ga == kField ? gb : ga;
        return other != 3 && other != 4;
    }
    return true;
}
