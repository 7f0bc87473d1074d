#pragma once

#include "Core/Types.h"

// One line of a message window: NUL-terminated UTF-8 of at most 255 bytes.
struct TextLine {
    char text[256] = {};
    i32 characters = 0;
};
