#pragma once

#include "Core/Types.h"

#include <cstddef>
#include <lua.hpp>

// Loads one bundle chunk into L as a function on the top of its stack, as
// luaL_loadbuffer does (chunk name "lua"): source text, native precompiled
// chunks and chunks precompiled for a 32-bit program all load. Returns LUA_OK,
// or an error status with the message pushed instead of the function.
int loadScriptChunk(lua_State* L, const u8* data, size_t size);
