/*
 * Sorts a chunk with the converter first, then gives Lua either the original bytes or the widened
 * copy; a refused chunk never reaches the Lua loader.
 */
#include "framework/Script/ScriptChunkLoader.h"

#include "framework/Script/LuaChunkConverter.h"

#include <vector>

int loadScriptChunk(lua_State* L, const u8* data, size_t size)
{
    const char* refused = nullptr;
    int status = LUA_OK;
    {
        // Scoped so the converted copy is gone before anything below may raise a Lua error.
        std::vector<u8> converted;
        switch (LuaChunkConverter::toNative(data, size, converted, &refused)) {
        case LuaChunkKind::Converted:
            status = luaL_loadbuffer(L, reinterpret_cast<const char*>(converted.data()), converted.size(), "lua");
            break;
        case LuaChunkKind::Text:
        case LuaChunkKind::Native:
            status = luaL_loadbuffer(L, reinterpret_cast<const char*>(data), size, "lua");
            break;
        case LuaChunkKind::Invalid:
            status = LUA_ERRSYNTAX;
            break;
        }
    }
    // Set only for a refused chunk. When luaL_loadbuffer fails it has already pushed its own
    // message, so one value is on top either way.
    if (refused)
        lua_pushfstring(L, "malformed precompiled chunk: %s", refused);
    return status;
}
