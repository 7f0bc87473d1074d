#pragma once
// The 26 input actions the game asks for, by index.

#include "Core/Types.h"

enum InputAction : i32 {
    kActionUp = 0,
    kActionLeft,
    kActionDown,
    kActionRight,
    kActionPause,
    kActionDecide,
    kActionCancel,
    kActionMenu,
    kActionApply,
    kActionRevert,
    kActionPageLeft,
    kActionPageRight,
    kActionMessageNext,
    kActionMessageSkip,
    kActionAction,
    kActionOpenItem,
    kActionUseItem,
    kActionLightSwitch,
    kActionLightUp,
    kActionLightLeft,
    kActionLightDown,
    kActionLightRight,
    kActionItemRollLeft,
    kActionItemRollRight,
    kActionDash,
    kActionParallel,
    kActionCount
};

// "Up", "Left", ... as the settings keys spell them; null outside 0..25.
const char* actionName(i32 action);
