#include "framework/Script/CScriptHost.h"

#include "framework/Script/ScriptErrorReport.h"
#include "framework/Script/ScriptNoOp.h"

CScriptHost* g_scriptHost = nullptr;

namespace {

// The registry slot through which the host's functions find their host.
char kHostSlot;

} // namespace

CScriptHost::CScriptHost() : m_pooledStates(std::make_shared<std::vector<lua_State*>>())
{
    addFunction(m_functions, {"Wait", &CScriptHost::Wait});
    addFunction(m_functions, {"Yield", &CScriptHost::Yield});
    addFunction(m_functions, {"DebugPrintStr", &scriptNoOp});
    addFunction(m_functions, {"DebugPrintNum", &scriptNoOp});
    addFunction(m_functions, {"DebugPrint", &scriptNoOp});
    addFunction(m_functions, {"Exit", &CScriptHost::Exit});
    addFunction(m_functions, {"Include", &CScriptHost::Include});
}

CScriptHost::~CScriptHost()
{
    m_current.reset();
    m_contextStack.clear();
    m_autoRun.clear();
    m_contexts.clear();
    cleanup();
}

void CScriptHost::addFunction(std::vector<ScriptFunctionEntry>& list, const ScriptFunctionEntry& entry)
{
    list.push_back(entry);
}

void CScriptHost::addFunction(std::vector<ScriptConstantEntry>& list, const ScriptConstantEntry& entry)
{
    list.push_back(entry);
}

bool CScriptHost::installBundle(const void* data, u32 size) { return m_bundle.install(data, size); }

lua_State* CScriptHost::newState()
{
    lua_State* L = luaL_newstate();
    if (!L)
        return nullptr;
    // The globals table is made at its full size at once: filled one global
    // at a time it would be rebuilt at every power of two on the way.
    lua_createtable(L, 0, int(m_functions.size() + m_constants.size()));
    lua_rawseti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushlightuserdata(L, this);
    lua_rawsetp(L, LUA_REGISTRYINDEX, &kHostSlot);
    for (const ScriptFunctionEntry& entry : m_functions) {
        if (!entry.name)
            break;
        lua_pushcfunction(L, entry.function);
        lua_setglobal(L, entry.name);
    }
    for (const ScriptConstantEntry& entry : m_constants) {
        if (!entry.name)
            break;
        lua_pushnumber(L, lua_Number(entry.value));
        lua_setglobal(L, entry.name);
    }
    return L;
}

CScriptHost::ContextRef CScriptHost::createContext()
{
    // Finished contexts that only the list still holds give their states back
    // first. Without this, scripts started and ended many times within one
    // frame (a character that never leaves its initial states, walked again
    // and again) would each make a whole new state until the frame's cleanup.
    m_contexts.remove_if(
        [](const ContextRef& c) { return c->state() == ScriptContext::kFinished && c.use_count() == 1; });
    lua_State* L = nullptr;
    if (!m_pooledStates->empty()) {
        L = m_pooledStates->back();
        m_pooledStates->pop_back();
    } else {
        L = newState(); // null only when out of memory; start then finishes the context
    }
    auto context = std::make_shared<ScriptContext>(*this, L, m_pooledStates);
    m_contexts.push_back(context);
    return context;
}

void CScriptHost::resume(ContextRef context)
{
    if (!context)
        return;
    m_contextStack.push_back(context);
    m_current = context;
    if (context->m_waitFrames > 0) {
        --context->m_waitFrames;
    } else if (context->m_state == ScriptContext::kRunnable && !context->m_resuming) {
        // (A context resumed from inside its own run is left alone: its
        // coroutine is not suspended.)
        lua_State* const coroutine = context->m_coroutine;
        context->m_resuming = coroutine;
        const int result = lua_resume(coroutine, nullptr, 0);
        context->m_resuming = nullptr;
        if (result != LUA_OK && result != LUA_YIELD)
            reportScriptError(context->m_chunkName, context->m_functionName, scriptErrorText(coroutine));
        // Unless the script had its context started afresh meanwhile, the
        // coroutine's end finishes the context.
        if (context->m_coroutine == coroutine)
            context->m_state = result == LUA_YIELD ? ScriptContext::kRunnable : ScriptContext::kFinished;
        if (context->m_finishOnReturn) {
            context->m_finishOnReturn = false;
            context->m_state = ScriptContext::kFinished;
        }
    }
    m_contextStack.pop_back();
    if (!m_contextStack.empty())
        m_current = m_contextStack.back();
}

void CScriptHost::finishContext(const ContextRef& context)
{
    if (!context)
        return;
    if (context->m_resuming)
        context->m_finishOnReturn = true;
    else
        context->m_state = ScriptContext::kFinished;
}

void CScriptHost::update()
{
    for (const ContextRef& context : m_autoRun)
        resume(context);
    cleanup();
}

void CScriptHost::cleanup()
{
    auto finished = [](const ContextRef& context) { return context->state() == ScriptContext::kFinished; };
    m_autoRun.remove_if(finished);
    m_contexts.remove_if(finished);
    std::vector<lua_State*>& pool = *m_pooledStates;
    while (!pool.empty()) {
        lua_close(pool.back());
        pool.pop_back();
    }
}

CScriptHost* CScriptHost::fromState(lua_State* L)
{
    lua_rawgetp(L, LUA_REGISTRYINDEX, &kHostSlot);
    auto* host = static_cast<CScriptHost*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return host;
}
