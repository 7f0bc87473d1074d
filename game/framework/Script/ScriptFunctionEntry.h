#pragma once

#include <lua.hpp>

// One script function made visible to scripts: a global of this name bound to
// the native function. An entry with a null name ends the list.
struct ScriptFunctionEntry {
    const char* name; // not owned
    lua_CFunction function;
};
