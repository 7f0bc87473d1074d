#pragma once
// The baseline of the script benches: a plain Lua state with a native Yield
// and a thread that loops on it, resumed with nothing in between.

#include <lua.hpp>

class BareLuaLoop {
public:
    BareLuaLoop()
    {
        lua_pushcfunction(m_state, &yield);
        lua_setglobal(m_state, "Yield");
        luaL_loadstring(m_state, "function loop() while true do Yield() end end");
        lua_pcall(m_state, 0, 0, 0);
        m_thread = lua_newthread(m_state);
        lua_getglobal(m_thread, "loop");
    }
    ~BareLuaLoop() { lua_close(m_state); }
    BareLuaLoop(const BareLuaLoop&) = delete;
    BareLuaLoop& operator=(const BareLuaLoop&) = delete;

    int resume() { return lua_resume(m_thread, nullptr, 0); }

private:
    static int yield(lua_State* L) { return lua_yield(L, 0); }

    lua_State* m_state = luaL_newstate();
    lua_State* m_thread = nullptr;
};
