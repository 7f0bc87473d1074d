// The character manager's frame passes over 300 characters whose scripts
// only yield, against 300 resumes of bare Lua threads: what the registry,
// the walks by key and the script host add to the resumes themselves.
#include "BareLuaLoop.h"

#include "../tests/world/support/WorldManagers.h"
#include "framework/Script/CScriptHost.h"
#include "writers/ScriptBundleWriter.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCharacters = 300;

void BM_BareLuaResumes(benchmark::State& state)
{
    std::vector<BareLuaLoop> loops(kCharacters);
    for (auto _ : state)
        for (BareLuaLoop& loop : loops)
            benchmark::DoNotOptimize(loop.resume());
}
BENCHMARK(BM_BareLuaResumes);

void BM_WorldFramePasses(benchmark::State& state)
{
    g_scriptHost = new CScriptHost();
    const std::vector<std::uint8_t> bundle = tools::buildScriptBundle(
        {{"gimmick_1", "function gimmick_1_update() while true do Yield() end end"}});
    g_scriptHost->installBundle(bundle.data(), u32(bundle.size()));
    worldtest::makeWorldManagers();
    for (int i = 0; i < kCharacters; ++i) {
        auto c = g_charMgr->get(VW_CHARACTER_TYPE_GIMMICK, g_charMgr->create(VW_CHARACTER_TYPE_GIMMICK));
        c->resourceId = 1;
        c->state = VW_CHARACTER_STATE_ACTIVE;
        c->runScript();
    }
    for (auto _ : state) {
        g_charMgr->runScripts();
        g_charMgr->updateAll();
        g_charMgr->update();
    }
    worldtest::deleteWorldManagers();
    worldtest::deleteLateManagers();
    delete g_scriptHost;
    g_scriptHost = nullptr;
}
BENCHMARK(BM_WorldFramePasses);

} // namespace

BENCHMARK_MAIN();
