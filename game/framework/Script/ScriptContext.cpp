#include "framework/Script/ScriptContext.h"

#include "framework/Script/CScriptHost.h"
#include "framework/Script/ScriptChunkLoader.h"
#include "framework/Script/ScriptErrorReport.h"

namespace {

// The registry slot that anchors the context's coroutine. A pooled state is
// started again and again; anchoring each new coroutine in the same slot lets
// the previous one be collected instead of piling up on the state's stack.
char kCoroutineSlot;
// A coroutine replaced while it runs (its script had its own context started
// again) stays anchored here until its resume has returned.
char kRetiredSlot;

} // namespace

ScriptContext::ScriptContext(CScriptHost& host, lua_State* luaState, std::weak_ptr<std::vector<lua_State*>> pool)
    : m_host(host), m_pool(std::move(pool)), m_luaState(luaState)
{
}

ScriptContext::~ScriptContext()
{
    if (!m_luaState)
        return;
    releaseCoroutine();
    lua_settop(m_luaState, 0);
    lua_gc(m_luaState, LUA_GCCOLLECT, 0);
    if (auto pool = m_pool.lock())
        pool->push_back(m_luaState);
    else
        lua_close(m_luaState);
}

void ScriptContext::releaseCoroutine()
{
    const bool running = m_coroutine && m_coroutine == m_resuming;
    if (!m_resuming) {
        lua_pushnil(m_luaState);
        lua_rawsetp(m_luaState, LUA_REGISTRYINDEX, &kRetiredSlot);
    }
    if (!m_coroutine)
        return;
    if (running) {
        lua_pushthread(m_coroutine);
        lua_xmove(m_coroutine, m_luaState, 1);
        lua_rawsetp(m_luaState, LUA_REGISTRYINDEX, &kRetiredSlot);
    }
    lua_pushnil(m_luaState);
    lua_rawsetp(m_luaState, LUA_REGISTRYINDEX, &kCoroutineSlot);
    m_coroutine = nullptr;
}

void ScriptContext::start(const char* chunkName, const char* functionName)
{
    // Started again from inside its own chunk's body: the stack is in use.
    if (m_loading)
        return;
    m_chunkName = chunkName ? chunkName : "";
    m_functionName = functionName ? functionName : "";
    if (!m_luaState) {
        m_state = kFinished;
        return;
    }
    lua_State* L = m_luaState;
    // Whatever an earlier run left on the stack (error values, an old
    // coroutine) would otherwise stay reachable for the life of the pooled state.
    releaseCoroutine();
    lua_settop(L, 0);

    const ScriptChunkEntry* entry = m_host.findChunk(m_chunkName.c_str());
    if (!entry) {
        m_state = kFinished;
        return;
    }
    if (loadScriptChunk(L, m_host.chunkData(*entry), entry->size) != LUA_OK) {
        reportScriptError(m_chunkName, "(load)", scriptErrorText(L));
        lua_settop(L, 0);
        m_state = kFinished;
        return;
    }
    // An error in the chunk's main body is reported but leaves the context
    // runnable: whatever the body defined before failing is still there.
    m_loading = true;
    const int status = lua_pcall(L, 0, LUA_MULTRET, 0);
    m_loading = false;
    if (status != LUA_OK)
        reportScriptError(m_chunkName, "(main chunk)", scriptErrorText(L));
    lua_settop(L, 0);

    m_coroutine = lua_newthread(L);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kCoroutineSlot);
    lua_getglobal(m_coroutine, m_functionName.c_str());
    m_state = kRunnable;
    m_exitRequested = 0;
}
