#pragma once

#include "Core/Types.h"

// One integer constant made visible to scripts as a global number. An entry
// with a null name ends the list.
struct ScriptConstantEntry {
    const char* name; // not owned
    i32 value;
};
