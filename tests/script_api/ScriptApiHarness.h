#pragma once
// The script API's test world: the framework's real managers, made headless
// in the boot's order, the script API registered through g_scriptApiHooks as
// the game's main does, and a script bundle per run holding the row's Lua.
// Free of GoogleTest, so the fuzz target stands on it too.
//
// Scripts report through TestReport(...), a test-only function appended
// before the boot's empty terminator: each call records how many values it
// was given and each one's Lua type and value. There is no standard library
// in the game's states (no select, no type), so this is how a row sees what
// a function pushed, nil and missing results included.

#include "Core/Random/CRandom.h"
#include "Core/Timer/VirtualVBlank.h"
#include "framework/GameData/CGameData.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/ScriptMgr/ScriptApiHooks.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"
#include "writers/ScriptBundleWriter.h"

#include <functional>
#include <lua.hpp>
#include <string>
#include <vector>

namespace scriptapitest {

struct ReportedValue {
    int type = LUA_TNONE;
    double number = 0.0;
    std::string text;
    bool boolean = false;
};

// One TestReport call: its arguments, first to last.
using Report = std::vector<ReportedValue>;

class ScriptApiHarness {
public:
    static constexpr const char* kChunk = "row";
    static constexpr const char* kFunction = "row_main";

    explicit ScriptApiHarness(u32 frameRate = 60)
    {
        g_frameRate = frameRate;
        g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
        g_scriptHost = new CScriptHost();
        g_gameData = new CGameData();
        g_scriptMgr = new CScriptMgr();
        // Ahead of the boot's terminator: the host stops at the first null name.
        g_scriptHost->addFunction(g_scriptHost->functionList(), {"TestReport", &TestReport});
        g_scriptHost->addFunction(g_scriptHost->functionList(), ScriptFunctionEntry{});
        reports() = {};
    }

    ~ScriptApiHarness()
    {
        context.reset();
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        delete g_scriptHost;
        g_scriptHost = nullptr;
        g_scriptApiHooks = ScriptApiHooks();
        g_frameRate = 60;
    }

    ScriptApiHarness(const ScriptApiHarness&) = delete;
    ScriptApiHarness& operator=(const ScriptApiHarness&) = delete;

    // Runs `lua` as the body of one script function on a fresh context,
    // resumed once per frame (Wait and Yield end a frame) until it returns
    // or `frames` frames have passed. `betweenFrames` runs after each frame
    // but the last. Answers every report made.
    const std::vector<Report>& run(const std::string& lua, int frames = 1,
                                   const std::function<void(int)>& betweenFrames = {})
    {
        reports() = {};
        const std::string source = std::string("function ") + kFunction + "()\n" + lua + "\nend\n";
        const std::vector<std::uint8_t> bundle =
            tools::buildScriptBundle({{kChunk, source}}, tools::ChunkLayout::Source);
        g_scriptHost->installBundle(bundle.data(), u32(bundle.size()));
        context = g_scriptHost->createContext();
        context->start(kChunk, kFunction);
        for (int frame = 0; frame < frames && context->state() != ScriptContext::kFinished; ++frame) {
            if (frame > 0) {
                this->frame();
                if (betweenFrames)
                    betweenFrames(frame);
            }
            g_scriptHost->resume(context);
        }
        return reports();
    }

    // The managers' own per-frame steps between two resumes of the scripts.
    void frame()
    {
        g_scriptHost->cleanup();
    }

    bool finished() const { return context && context->state() == ScriptContext::kFinished; }

    static std::vector<Report>& reports()
    {
        static std::vector<Report> list;
        return list;
    }

    static int TestReport(lua_State* L)
    {
        Report report;
        const int count = lua_gettop(L);
        for (int i = 1; i <= count; ++i) {
            ReportedValue v;
            v.type = lua_type(L, i);
            if (v.type == LUA_TNUMBER)
                v.number = lua_tonumber(L, i);
            else if (v.type == LUA_TSTRING)
                v.text = lua_tostring(L, i);
            else if (v.type == LUA_TBOOLEAN)
                v.boolean = lua_toboolean(L, i) != 0;
            report.push_back(v);
        }
        reports().push_back(std::move(report));
        lua_settop(L, 0);
        return 0;
    }

    CScriptHost::ContextRef context;
};

} // namespace scriptapitest
