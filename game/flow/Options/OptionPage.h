#pragma once
// The pages and questions of the options screen.

#include "Core/Types.h"

enum OptionPage : i32 {
    OPTION_PAGE_TOP = 0,
    OPTION_PAGE_SOUND = 1,
    OPTION_PAGE_DISPLAY = 2,
    OPTION_PAGE_CONTROLS = 3,
    OPTION_PAGE_PAD_ACTIONS = 4,
    OPTION_PAGE_PAD_BUTTONS = 5,
    OPTION_PAGE_KEYBOARD = 6,
};

enum OptionQuestion : i32 {
    OPTION_QUESTION_NONE = 0,
    OPTION_QUESTION_DISCARD = 1, // leave the page without applying
    OPTION_QUESTION_APPLY = 2,
    OPTION_QUESTION_DEFAULTS = 3,
};

// The custom keyboard layout (0 and 1 are the two default ones).
constexpr i32 KEY_LAYOUT_CUSTOM = 2;
