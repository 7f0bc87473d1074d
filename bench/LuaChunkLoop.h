#pragma once
// Runs one compiled chunk of a plain Lua state per benchmark iteration, so
// that what the chunk calls is measured with Lua's own loop around it alike.

#include <benchmark/benchmark.h>

#include <lua.hpp>

// The chunk returns one number, which is kept from being optimised away.
inline void runLuaChunk(benchmark::State& state, lua_State* L, const char* source)
{
    luaL_loadstring(L, source);
    const int chunk = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, chunk);
        lua_pcall(L, 0, 1, 0);
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_settop(L, 0);
    }
}
