#pragma once

#include "Core/Types.h"
#include "framework/Script/ScriptBundle.h"
#include "framework/Script/ScriptConstantEntry.h"
#include "framework/Script/ScriptContext.h"
#include "framework/Script/ScriptFunctionEntry.h"

#include <deque>
#include <list>
#include <lua.hpp>
#include <memory>
#include <vector>

// Runs the game's compiled scripts: holds the script bundle, the function and
// constant lists that every new Lua state is given as globals, the running
// contexts and a pool of Lua states that finished contexts hand back. Main
// thread only.
class CScriptHost {
public:
    using ContextRef = std::shared_ptr<ScriptContext>;

    // Registers the host's own functions: Wait, Yield, the three debug prints,
    // Exit, Include.
    CScriptHost();
    // Releases every context the host holds first (their states join the
    // pool), then closes the pooled states.
    ~CScriptHost();
    CScriptHost(const CScriptHost&) = delete;
    CScriptHost& operator=(const CScriptHost&) = delete;

    std::vector<ScriptFunctionEntry>& functionList() { return m_functions; }
    std::vector<ScriptConstantEntry>& constantList() { return m_constants; }
    // Appends one entry to the function list or the constant list. Entries
    // appended after a state was made reach only states made later.
    void addFunction(std::vector<ScriptFunctionEntry>& list, const ScriptFunctionEntry& entry);
    void addFunction(std::vector<ScriptConstantEntry>& list, const ScriptConstantEntry& entry);

    // Takes a copy of the bundle; a malformed one is refused (logged) and
    // leaves the host without chunks.
    bool installBundle(const void* data, u32 size);
    const ScriptChunkEntry* findChunk(const char* name) const { return m_bundle.find(name); }
    const u8* chunkData(const ScriptChunkEntry& entry) const { return m_bundle.chunkData(entry); }
    const ScriptBundle& bundle() const { return m_bundle; }

    // A new context in state 0 on a pooled state (the most recently returned)
    // or on a new one given the registered globals; kept in the context list.
    // Finished contexts nobody else holds leave the list first, their states
    // joining the pool.
    ContextRef createContext();
    // Runs the context for one frame: counts down its wait frames, or resumes
    // its coroutine once. Nested calls keep the current context right.
    void resume(ContextRef context);
    ContextRef getCurrentContext() const { return m_current; }
    // For a context its owner lets go unfinished: finished at once, or, while
    // it is being resumed, as soon as that resume returns; the next cleanup
    // drops it either way.
    void finishContext(const ContextRef& context);

    // The per-frame step: resumes the auto-run list, then cleans up.
    void update();
    // Drops finished contexts from the lists and closes the pooled states.
    void cleanup();

    size_t pooledStateCount() const { return m_pooledStates->size(); }
    size_t contextCount() const { return m_contexts.size(); }

    // The host whose state L (or a thread of it) is; null for other states.
    static CScriptHost* fromState(lua_State* L);

    // The host's script functions.
    static int Wait(lua_State* L);
    static int Yield(lua_State* L);
    static int Exit(lua_State* L);
    static int Include(lua_State* L);

    // Wait's frame count: the argument truncated to an integer, scaled from
    // 30-per-second units to the frame rate in single precision. Out-of-range
    // and NaN arguments are clamped first (NaN counts as 0).
    static i32 waitFramesFor(double frames, u32 frameRate);

private:
    lua_State* newState();

    std::shared_ptr<std::vector<lua_State*>> m_pooledStates;
    ScriptBundle m_bundle;
    std::vector<ScriptFunctionEntry> m_functions;
    std::vector<ScriptConstantEntry> m_constants;
    ContextRef m_current;
    std::deque<ContextRef> m_contextStack;
    std::list<ContextRef> m_contexts;
    std::list<ContextRef> m_autoRun; // nothing adds to it
};

// The game's script host, made by the boot scene.
extern CScriptHost* g_scriptHost;
