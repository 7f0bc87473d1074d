// The script functions the host registers itself. They run inside Lua and
// may leave by a yield or an error (a long jump), so nothing here holds an
// object with a destructor across a Lua call.
#include "framework/Script/CScriptHost.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/Script/ScriptChunkLoader.h"
#include "framework/Script/ScriptErrorReport.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

double clampToI32(double v)
{
    constexpr double lo = std::numeric_limits<i32>::min();
    constexpr double hi = std::numeric_limits<i32>::max();
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

i32 CScriptHost::waitFramesFor(double frames, u32 frameRate)
{
    if (std::isnan(frames))
        frames = 0.0;
    const i32 whole = i32(clampToI32(frames));
    const f32 scaled = f32(whole) * (f32(frameRate) / 30.0f);
    return i32(clampToI32(double(scaled)));
}

int CScriptHost::Wait(lua_State* L)
{
    CScriptHost* host = fromState(L);
    if (host && host->m_current) {
        int isNumber = 0;
        const lua_Number frames = lua_tonumberx(L, 1, &isNumber);
        host->m_current->m_waitFrames = waitFramesFor(isNumber ? frames : 0.0, g_frameRate.load());
    }
    return lua_yield(L, 0);
}

int CScriptHost::Yield(lua_State* L) { return lua_yield(L, 0); }

int CScriptHost::Exit(lua_State* L)
{
    lua_settop(L, 0);
    CScriptHost* host = fromState(L);
    const bool exit = host && host->m_current && host->m_current->m_exitRequested;
    lua_pushnumber(L, exit ? 1 : 0);
    return 1;
}

namespace {

// Loads and runs one bundle chunk in L; reports what fails. Leaves L's stack
// as it found it.
void includeChunk(CScriptHost& host, lua_State* L, const char* name)
{
    const ScriptChunkEntry* entry = host.findChunk(name);
    if (!entry)
        return;
    const int top = lua_gettop(L);
    if (loadScriptChunk(L, host.chunkData(*entry), entry->size) != LUA_OK)
        reportScriptError(name, "(load)", scriptErrorText(L));
    else if (lua_pcall(L, 0, LUA_MULTRET, 0) != LUA_OK)
        reportScriptError(name, "(main chunk)", scriptErrorText(L));
    lua_settop(L, top);
}

} // namespace

int CScriptHost::Include(lua_State* L)
{
    CScriptHost* host = fromState(L);
    size_t length = 0;
    const char* name = lua_tolstring(L, 1, &length);
    if (host && name) {
        // The name is copied: the stack it lives on is cleared below.
        const std::string copy(name, length);
        includeChunk(*host, L, copy.c_str());
    }
    lua_settop(L, 0);
    return 0;
}
