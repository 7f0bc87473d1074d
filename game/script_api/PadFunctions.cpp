// The player's input as scripts ask for it: the input actions behind the
// script input numbers (VW_INPUT_OK to VW_INPUT_MESSAGE), with the mouse
// buttons standing in for four of them, the right stick and the mouse.
// Everything reads the state the frame's input step left; only
// VwPadResetKey writes, consuming a pad press for the rest of the frame.
#include "script_api/PadFunctions.h"

#include "Core/Input/PadState.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "script_api/ScriptArgs.h"

#include <array>

namespace {

using namespace mouseevent;

// Script input number -> input action.
constexpr std::array<i32, 17> kScriptInputActions = {
    kActionDecide,      // VW_INPUT_OK
    kActionCancel,      // VW_INPUT_CANCEL
    kActionAction,      // VW_INPUT_CHECK
    kActionDash,        // VW_INPUT_DASH
    kActionParallel,    // VW_INPUT_PARALLEL
    kActionOpenItem,    // VW_INPUT_OPEN_ITEM
    kActionUseItem,     // VW_INPUT_USE_ITEM
    kActionLightSwitch, // VW_INPUT_LIGHT
    kActionPause,       // VW_INPUT_PAUSE
    kActionUp,          // VW_INPUT_UP
    kActionDown,        // VW_INPUT_DOWN
    kActionLeft,        // VW_INPUT_LEFT
    kActionRight,       // VW_INPUT_RIGHT
    kActionMessageSkip, // VW_INPUT_SKIP
    kActionItemRollLeft,  // VW_INPUT_ITEM_L
    kActionItemRollRight, // VW_INPUT_ITEM_R
    kActionMessageNext, // VW_INPUT_MESSAGE
};

// The action of a script input number; -1 for numbers outside 0 to 16.
i32 scriptInputAction(i32 number)
{
    return number >= 0 && number < i32(kScriptInputActions.size()) ? kScriptInputActions[size_t(number)] : -1;
}

enum class MouseHelp {
    None,   // pad and keyboard only
    Has,    // the button's bit is in the word
    Equals, // the word is exactly the button's bit
};

struct ActionTest {
    bool (CInputConfig::*query)(i32) const;
    MouseHelp help;
    u32 rightBit; // for Cancel and MessageSkip
    u32 leftBit;  // for Action and MessageNext
};

bool mouseHelps(const ActionTest& test, i32 action)
{
    const u32 events = getMouseState().events;
    auto holds = [&](u32 bit) { return test.help == MouseHelp::Has ? (events & bit) != 0 : events == bit; };
    if (action == kActionCancel || action == kActionMessageSkip)
        return holds(test.rightBit);
    if (action == kActionAction || action == kActionMessageNext)
        return holds(test.leftBit);
    return false;
}

int actionTest(lua_State* L, const ActionTest& test)
{
    const i32 action = scriptInputAction(argInt(L, 1));
    lua_settop(L, 0);
    if (action < 0) {
        pushFlag(L, false);
        return 1;
    }
    bool result = (getInputConfig().*test.query)(action);
    // The mouse only ever adds a press.
    if (!result && test.help != MouseHelp::None)
        result = mouseHelps(test, action);
    pushFlag(L, result);
    return 1;
}

int mouseBit(lua_State* L, u32 bit)
{
    lua_settop(L, 0);
    pushFlag(L, (getMouseState().events & bit) != 0);
    return 1;
}

int VwPadIsDown(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionDown, MouseHelp::Has, kSecondaryPressed, kPrimaryPressed});
}

int VwPadIsDownNoMouse(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionDown, MouseHelp::None, 0, 0});
}

int VwPadIsPress(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionPress, MouseHelp::Has, kSecondaryHeld, kPrimaryHeld});
}

int VwPadIsRepeat(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionRepeat, MouseHelp::Has, kSecondaryPressed, kPrimaryPressed});
}

int VwPadIsJustDown(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionJustDown, MouseHelp::Equals, kSecondaryPressed, kPrimaryPressed});
}

int VwPadIsJustPress(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionJustPress, MouseHelp::Equals, kSecondaryHeld, kPrimaryHeld});
}

int VwPadIsJustRepeat(lua_State* L) noexcept
{
    return actionTest(L, {&CInputConfig::isActionJustRepeat, MouseHelp::Equals, kSecondaryPressed, kPrimaryPressed});
}

int VwPadIsGetAnalogRightX(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, getInputConfig().getRightStickX() / 127.0f);
    return 1;
}

int VwPadIsGetAnalogRightY(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, getInputConfig().getRightStickY() / 127.0f);
    return 1;
}

int VwPadResetKey(lua_State* L) noexcept
{
    const i32 action = scriptInputAction(argInt(L, 1));
    lua_settop(L, 0);
    if (action < 0)
        return 0;
    // The bound button alone: a stick direction, the key and the mouse of
    // the same action stay visible to later tests this frame.
    const CInputConfig& config = getInputConfig();
    g_padState.clearButtons(config.bindingMask(config.padBinding[action]));
    return 0;
}

int VwPadMouseIsLeftClick(lua_State* L) noexcept { return mouseBit(L, kPrimaryPressed); }
int VwPadMouseIsLeftPress(lua_State* L) noexcept { return mouseBit(L, kPrimaryHeld); }
int VwPadMouseIsRightClick(lua_State* L) noexcept { return mouseBit(L, kSecondaryPressed); }
int VwPadMouseIsRightPress(lua_State* L) noexcept { return mouseBit(L, kSecondaryHeld); }
int VwPadMouseIsWheelClick(lua_State* L) noexcept { return mouseBit(L, kMiddlePressed); }
int VwPadMouseIsWheelUp(lua_State* L) noexcept { return mouseBit(L, kWheelUp); }
int VwPadMouseIsWheelDown(lua_State* L) noexcept { return mouseBit(L, kWheelDown); }

// The check-icon button in the screen's lower right, bounds included.
int VwPadMouseIsClickItemCheckIcon(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CMouseState& mouse = getMouseState();
    bool hit = false;
    if (mouse.events & kPrimaryPressed) {
        const i32 x = mouse.getX();
        const i32 y = mouse.getY();
        hit = x >= 840 && x <= 900 && y >= 432 && y <= 492;
    }
    pushFlag(L, hit);
    return 1;
}

constexpr ScriptFunctionEntry kPadFunctions[] = {
    {"VwPadIsDown", &VwPadIsDown},
    {"VwPadIsDownNoMouse", &VwPadIsDownNoMouse},
    {"VwPadIsPress", &VwPadIsPress},
    {"VwPadIsRepeat", &VwPadIsRepeat},
    {"VwPadIsJustDown", &VwPadIsJustDown},
    {"VwPadIsJustPress", &VwPadIsJustPress},
    {"VwPadIsJustRepeat", &VwPadIsJustRepeat},
    {"VwPadIsGetAnalogRightX", &VwPadIsGetAnalogRightX},
    {"VwPadIsGetAnalogRightY", &VwPadIsGetAnalogRightY},
    {"VwPadResetKey", &VwPadResetKey},
    {"VwPadMouseIsLeftClick", &VwPadMouseIsLeftClick},
    {"VwPadMouseIsLeftPress", &VwPadMouseIsLeftPress},
    {"VwPadMouseIsRightClick", &VwPadMouseIsRightClick},
    {"VwPadMouseIsRightPress", &VwPadMouseIsRightPress},
    {"VwPadMouseIsWheelClick", &VwPadMouseIsWheelClick},
    {"VwPadMouseIsWheelUp", &VwPadMouseIsWheelUp},
    {"VwPadMouseIsWheelDown", &VwPadMouseIsWheelDown},
    {"VwPadMouseIsClickItemCheckIcon", &VwPadMouseIsClickItemCheckIcon},
};

} // namespace

ScriptFunctionTable padFunctions() { return kPadFunctions; }
