#pragma once

#include "Core/Types.h"

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

class CScriptHost;

// One running script: a Lua state of its own (its own globals) with one
// coroutine in it. Made only by CScriptHost::createContext, always as one
// shared allocation; owners and the host's lists hold it by shared reference.
class ScriptContext {
public:
    enum State : i32 {
        kMade = 0,
        kRunnable = 1, // started or suspended
        kFinished = 3, // returned, failed to load, or ended by an error
    };

    // The host's pooled states are held weakly: a context released after the
    // host is gone closes its state itself.
    ScriptContext(CScriptHost& host, lua_State* luaState, std::weak_ptr<std::vector<lua_State*>> pool);
    // Collects the state's garbage and hands the state back to the host's pool.
    ~ScriptContext();
    ScriptContext(const ScriptContext&) = delete;
    ScriptContext& operator=(const ScriptContext&) = delete;

    // Loads and runs the named chunk in this context's state, then readies the
    // named function on a fresh coroutine: state 1, or 3 when the chunk is
    // missing or cannot be loaded. The function runs from the first resume.
    // A script may have its own context started again while it runs: the old
    // run goes on until it yields or returns and is then dropped, the new one
    // starts at the next resume. A start from inside the chunk's own body is
    // ignored.
    void start(const char* chunkName, const char* functionName);

    i32 state() const { return m_state; }
    i32 waitFrames() const { return m_waitFrames; }
    void setWaitFrames(i32 frames) { m_waitFrames = frames; }
    bool exitRequested() const { return m_exitRequested != 0; }
    void setExitRequested(bool requested) { m_exitRequested = requested ? 1 : 0; }
    // True while its coroutine runs inside CScriptHost::resume: it cannot be
    // resumed again until that returns.
    bool isResuming() const { return m_resuming != nullptr; }
    lua_State* luaState() const { return m_luaState; }
    lua_State* coroutine() const { return m_coroutine; }
    // What the context was last started with (for error reports).
    const std::string& chunkName() const { return m_chunkName; }
    const std::string& functionName() const { return m_functionName; }

private:
    friend class CScriptHost;

    void releaseCoroutine();

    CScriptHost& m_host;
    std::weak_ptr<std::vector<lua_State*>> m_pool;
    i32 m_state = kMade;
    i32 m_waitFrames = 0;
    lua_State* m_luaState;
    lua_State* m_coroutine = nullptr;
    u8 m_exitRequested = 0;
    lua_State* m_resuming = nullptr; // the coroutine inside lua_resume, set by the host
    bool m_loading = false;          // the chunk's body runs inside start
    bool m_finishOnReturn = false;   // let go while running: finished when its resume returns
    std::string m_chunkName;
    std::string m_functionName;
};
