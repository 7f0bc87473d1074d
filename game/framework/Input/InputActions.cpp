/*
 * Looks up an action's name in a table that follows the InputAction order, so a new action needs
 * its name at the same position; a missing last name would read as null.
 */
#include "framework/Input/InputActions.h"

namespace {
constexpr const char* kNames[kActionCount] = {"Up", "Left", "Down", "Right", "Pause", "Decide", "Cancel", "Menu",
    "Apply", "Revert", "PageLeft", "PageRight", "MessageNext", "MessageSkip", "Action", "OpenItem", "UseItem",
    "LightSwitch", "LightUp", "LightLeft", "LightDown", "LightRight", "ItemRollLeft", "ItemRollRight", "Dash",
    "Parallel"};
}

const char* actionName(i32 action) { return action >= 0 && action < kActionCount ? kNames[action] : nullptr; }
