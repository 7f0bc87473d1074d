// One frame of a script (a resume that runs up to the next Yield) and the
// start of a context, through the script host, against a bare lua_resume loop
// on a plain Lua thread; and a script API call (VwMathSqrt) against a bare C
// function doing the same.
#include "BareLuaLoop.h"
#include "LuaChunkLoop.h"

#include "framework/Script/CScriptHost.h"
#include "script_api/MathFunctions.h"
#include "writers/ScriptBundleWriter.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <lua.hpp>
#include <string>
#include <vector>

namespace {

int bareYield(lua_State* L) { return lua_yield(L, 0); }

void BM_BareLuaResumeYield(benchmark::State& state)
{
    BareLuaLoop loop;
    for (auto _ : state)
        benchmark::DoNotOptimize(loop.resume());
}
BENCHMARK(BM_BareLuaResumeYield);

// A host with about as many globals as the game registers (540 functions,
// 170 constants), so that making a fresh state costs what it does in the game.
struct BenchHost {
    BenchHost()
    {
        for (int i = 0; i < 540; ++i)
            names.push_back("VwBenchFunction" + std::to_string(i));
        for (int i = 0; i < 170; ++i)
            names.push_back("VW_BENCH_CONSTANT_" + std::to_string(i));
        for (int i = 0; i < 540; ++i)
            host.addFunction(host.functionList(), {names[i].c_str(), &bareYield});
        for (int i = 0; i < 170; ++i)
            host.addFunction(host.constantList(), {names[540 + i].c_str(), i});
        const std::vector<std::uint8_t> bundle = tools::buildScriptBundle({
            {"loop", "function loop() while true do Yield() end end"},
            {"character", "local speed = 3  function character_update() local x = speed * 2 end"},
        });
        host.installBundle(bundle.data(), u32(bundle.size()));
        idle = host.createContext();
        idle->start("loop", "loop");
    }
    std::vector<std::string> names;
    CScriptHost host;
    CScriptHost::ContextRef idle;
};

void BM_HostResumeYield(benchmark::State& state)
{
    BenchHost b;
    for (auto _ : state)
        b.host.resume(b.idle);
}
BENCHMARK(BM_HostResumeYield);

// A script restarted by its owner: the old context is dropped (its state goes
// to the pool) and a new one made, started and run.
void BM_HostStartFromPool(benchmark::State& state)
{
    BenchHost b;
    CScriptHost::ContextRef context;
    for (auto _ : state) {
        context.reset();
        context = b.host.createContext();
        context->start("character", "character_update");
        b.host.resume(context);
        b.host.resume(b.idle);
        b.host.cleanup();
    }
}
BENCHMARK(BM_HostStartFromPool);

// The same with the pool emptied first: every start makes and fills a new state.
void BM_HostStartFreshState(benchmark::State& state)
{
    BenchHost b;
    CScriptHost::ContextRef context;
    for (auto _ : state) {
        context.reset();
        b.host.cleanup();
        context = b.host.createContext();
        context->start("character", "character_update");
        b.host.resume(context);
        b.host.resume(b.idle);
    }
}
BENCHMARK(BM_HostStartFreshState);

int bareSqrt(lua_State* L)
{
    const float x = float(lua_tonumber(L, 1));
    const float y = float(lua_tonumber(L, 2));
    lua_settop(L, 0);
    lua_pushnumber(L, double(float(std::sqrt(double(x * x + y * y)))));
    return 1;
}

lua_CFunction vwMathSqrt()
{
    for (const ScriptFunctionEntry& e : mathFunctions())
        if (std::string(e.name) == "VwMathSqrt")
            return e.function;
    return nullptr;
}

// 1000 calls from Lua per iteration, so the loop's own cost is shared alike.
void runSqrtLoop(benchmark::State& state, lua_CFunction function)
{
    lua_State* L = luaL_newstate();
    lua_pushcfunction(L, function);
    lua_setglobal(L, "Sqrt");
    runLuaChunk(state, L, "local s = 0  for i = 1, 1000 do s = s + Sqrt(i, 4) end  return s");
    lua_close(L);
}

void BM_BareSqrtFromLua(benchmark::State& state) { runSqrtLoop(state, &bareSqrt); }
BENCHMARK(BM_BareSqrtFromLua);

void BM_VwMathSqrtFromLua(benchmark::State& state) { runSqrtLoop(state, vwMathSqrt()); }
BENCHMARK(BM_VwMathSqrtFromLua);

} // namespace

BENCHMARK_MAIN();
