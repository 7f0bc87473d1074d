#pragma once
// The names of keys by scan code, as the key-binding options show them.

#include "Core/Types.h"

// The key's name, "-" for a code without one. The text lives in one shared
// buffer that the next call overwrites.
const char* getKeyName(i32 scanCode);
