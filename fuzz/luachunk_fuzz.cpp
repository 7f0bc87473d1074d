// The precompiled-chunk walker: 32-bit chunks widened to the native layout,
// native chunks checked, and whatever it accepts handed to Lua's loader.
#include "FuzzSeed.h"

#include "framework/Script/LuaChunkConverter.h"
#include "framework/Script/ScriptChunkLoader.h"
#include "writers/LuaChunkWriter.h"

#include <cstdint>
#include <lua.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    const char* sources[] = {
        "function f(a, b) local s = 'x' .. a  return s, b * 2.5, nil, true end",
        "local up = 1  function outer() return function() up = up + 1  return up end end",
        "t = { 1, 'two', { 3 } }  function g() for i = 1, #t do Yield() end end",
    };
    int n = 0;
    for (const char* source : sources) {
        for (bool strip : {true, false}) {
            const std::vector<std::uint8_t> native = tools::compileLuaChunk(source, strip);
            const std::string name = "chunk" + std::to_string(n++);
            vwfuzz::writeSeed(name + ".native", native);
            vwfuzz::writeSeed(name + ".bit32", tools::luaChunkTo32Bit(native));
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Source text goes to Lua's parser, which is not what is tested here.
    if (size == 0 || data[0] != 0x1b)
        return 0;
    std::vector<u8> converted;
    const char* error = nullptr;
    const LuaChunkKind kind = LuaChunkConverter::toNative(data, size, converted, &error);
    if (kind == LuaChunkKind::Invalid && !error)
        __builtin_trap();
    lua_State* L = luaL_newstate();
    const int status = loadScriptChunk(L, data, size);
    // The loader must accept everything the walker accepts.
    if ((kind == LuaChunkKind::Native || kind == LuaChunkKind::Converted) && status != LUA_OK)
        __builtin_trap();
    lua_close(L);
    return 0;
}
