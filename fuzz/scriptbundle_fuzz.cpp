// The script bundle's directory checks, then loading (not running) every
// chunk the directory names, as the script host would.
#include "FuzzSeed.h"

#include "framework/Script/ScriptBundle.h"
#include "framework/Script/ScriptChunkLoader.h"
#include "writers/ScriptBundleWriter.h"

#include <cstdint>
#include <lua.hpp>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    const std::vector<tools::ScriptSource> sources = {
        {"startup", "function game_startup() Wait(1) Include('lib') end"},
        {"lib", "local t = { 'a', 2, true } function helper(x) return #t + x end"},
        {"enemy_3", "function enemy_3_update() while Exit() == 0 do Yield() end end"},
    };
    vwfuzz::writeSeed("bit32.lub", tools::buildScriptBundle(sources, tools::ChunkLayout::Bit32));
    vwfuzz::writeSeed("native.lub", tools::buildScriptBundle(sources, tools::ChunkLayout::Native));
    vwfuzz::writeSeed("source.lub", tools::buildScriptBundle(sources, tools::ChunkLayout::Source));
    // No sources at all, for a directory without entries.
    vwfuzz::writeSeed("empty.lub", tools::writeScriptBundle({}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The size is passed on as 32 bits, so a longer input would be cut by the cast.
    if (size > UINT32_MAX)
        return 0;
    ScriptBundle bundle;
    // A refused bundle leaves before the Lua state is made, so there is nothing to close.
    if (!bundle.install(data, u32(size)))
        return 0;
    lua_State* L = luaL_newstate();
    for (const ScriptChunkEntry& entry : bundle.entries()) {
        // Each name the directory lists must also be found by lookup; only a null result traps,
        // not a different entry.
        if (bundle.find(entry.name) == nullptr)
            __builtin_trap();
        loadScriptChunk(L, bundle.chunkData(entry), entry.size);
        // A chunk that fails to load is no error here. Emptying the stack after each one keeps it
        // from growing with the number of entries.
        lua_settop(L, 0);
    }
    lua_close(L);
    return 0;
}
