// The two hit tests character scripts call most, from Lua through their
// script functions, against the same corrections called from C++ in the
// same world: a mover among 100 enemies and 50 gimmicks for the character
// test, and a mover sliding along a wall of a loaded area for the wall test.
// The difference is what the binding adds (argument reads, the current
// object and map locked, the results pushed).
#include "LuaChunkLoop.h"

#include "../tests/world/support/ResidentArea.h"
#include "../tests/world/support/WorldManagers.h"
#include "framework/GameData/CGameData.h"
#include "script_api/CharacterHitTestFunctions.h"
#include "script_api/CharacterHitTests.h"

#include <benchmark/benchmark.h>

#include <lua.hpp>
#include <memory>
#include <string>

namespace {

constexpr int kEnemies = 100;
constexpr int kGimmicks = 50;
constexpr int kCalls = 1000;

lua_CFunction hitTestFunction(const char* name)
{
    for (const ScriptFunctionEntry& e : characterHitTestFunctions())
        if (std::string(e.name) == name)
            return e.function;
    return nullptr;
}

// The world's managers with the mover as the current object, its enemies
// and gimmicks spread over a 1000-pixel square by a fixed pattern, and an
// area with one wall at x = 100 as the current map.
struct HitWorld {
    HitWorld()
    {
        files = new FileMgr(8);
        files->ringMask.store(7);
        g_fileMgr = files;
        g_gameData = new CGameData();
        g_gameData->exists = 1;
        worldtest::makeWorldManagers();
        mover = place(VW_CHARACTER_TYPE_PLAYER, 500, 500);
        for (int i = 0; i < kEnemies; ++i)
            place(VW_CHARACTER_TYPE_ENEMY, f32((i * 379) % 1000), f32((i * 617) % 1000));
        for (int i = 0; i < kGimmicks; ++i)
            place(VW_CHARACTER_TYPE_GIMMICK, f32((i * 131 + 57) % 1000), f32((i * 251 + 91) % 1000));
        map = worldtest::loadResidentArea(*files, worldtest::oneWallArea(100, 0, 100, 200), {});
        g_scriptMgr->resetCurrentObject(mover);
        g_scriptMgr->setCurrentMap(map);
    }
    ~HitWorld()
    {
        mover.reset();
        map.reset();
        worldtest::deleteWorldManagers();
        worldtest::deleteLateManagers();
        delete g_gameData;
        g_gameData = nullptr;
        g_fileMgr = nullptr;
        delete files;
    }
    std::shared_ptr<CCharacter> place(CharacterType type, f32 x, f32 y)
    {
        std::shared_ptr<CCharacter> c = g_charMgr->get(type, g_charMgr->create(type));
        c->x = x;
        c->y = y;
        c->hitRadius = 16.0f;
        return c;
    }

    FileMgr* files = nullptr;
    std::shared_ptr<CCharacter> mover;
    std::shared_ptr<CMap> map;
};

// kCalls calls from Lua per iteration.
void runFromLua(benchmark::State& state, const char* name, f32 x, f32 y)
{
    HitWorld world;
    world.mover->x = x;
    world.mover->y = y;
    lua_State* L = luaL_newstate();
    lua_pushcfunction(L, hitTestFunction(name));
    lua_setglobal(L, "Test");
    const std::string loop =
        "local s = 0  for i = 1, " + std::to_string(kCalls) + " do local dx, dy = Test(60, 4)  s = s + dx + dy end  return s";
    runLuaChunk(state, L, loop.c_str());
    lua_close(L);
}

template <class Call>
void runFromCpp(benchmark::State& state, f32 x, f32 y, Call&& call)
{
    HitWorld world;
    world.mover->x = x;
    world.mover->y = y;
    for (auto _ : state) {
        f32 s = 0.0f;
        for (int i = 0; i < kCalls; ++i) {
            const characterhits::Step step = call(world);
            s += step.x + step.y;
        }
        benchmark::DoNotOptimize(s);
    }
}

void BM_CheckHitCharacterFromCpp(benchmark::State& state)
{
    runFromCpp(state, 500, 500, [](HitWorld& w) { return characterhits::keepOutOfCharacters(w.mover, {60, 4}); });
}
BENCHMARK(BM_CheckHitCharacterFromCpp);

void BM_CheckHitCharacterFromLua(benchmark::State& state)
{
    runFromLua(state, "VwCharacterCheckHitCharacter", 500, 500);
}
BENCHMARK(BM_CheckHitCharacterFromLua);

void BM_CheckHitMapLineFromCpp(benchmark::State& state)
{
    runFromCpp(state, 50, 100, [](HitWorld& w) { return characterhits::slideAlongWalls(*w.map, *w.mover, {60, 4}); });
}
BENCHMARK(BM_CheckHitMapLineFromCpp);

void BM_CheckHitMapLineFromLua(benchmark::State& state) { runFromLua(state, "VwCharacterCheckHitMapLine", 50, 100); }
BENCHMARK(BM_CheckHitMapLineFromLua);

} // namespace

BENCHMARK_MAIN();
