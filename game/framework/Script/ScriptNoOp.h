#pragma once

#include <lua.hpp>

// A script function that does nothing: pops its arguments, returns no results.
// Scripts' debug printing (DebugPrintStr, DebugPrintNum, DebugPrint) is bound to it.
int scriptNoOp(lua_State* L);
