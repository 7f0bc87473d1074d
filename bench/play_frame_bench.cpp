// The in-game scene's play frame (update, then the draw that records and
// executes its passes on GL) with 100 animated enemies whose scripts only
// yield, on an area of one plain block, against the same frame with the
// main player alone: what a crowd of characters costs a frame.
#include "BenchGraphics.h"

#include "script_api/ScriptApiHarness.h"
#include "script_api/ScriptMapList.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/Util/CGraUtil.h"
#include "flow/Game/CGameTask.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/App/CGameApp.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Screen/CScreenView.h"
#include "world/Route/CRouteSearch.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCharacters = 100;
constexpr i32 kEnemy = 3000;

bool startGraphics()
{
    GraInitParams p;
    p.windowWidth = p.modeWidth = 960;
    p.windowHeight = p.modeHeight = 544;
    p.vsync = 0;
    return startBenchGraphics(p, 960, 544) && graUtilInit() == 0;
}

// The script API's world on GL, the scene playing a new game in the first
// area with its main player: made once, kept to the end of the process.
struct PlayWorld {
    PlayWorld()
    {
        world = std::make_unique<scriptapitest::ScriptApiWorld>();
        registerGameShaders();
        registerVertexLayouts();
        maps = std::make_unique<scriptapitest::ScriptMapList>(
            std::vector<std::pair<u32, std::string>>{{1000, "town"}}, false);
        tools::AreaDescription area;
        area.width = area.height = 1;
        area.blocks.resize(1);
        area.blocks[0].image.file = tools::solidBlockImage(0xFF203040u, 4, 4);
        for (const char* name : {"town.vlwk", "town_en.vlwk"})
            world->writeData(name, tools::writeArea(area));
        g_menuMgr = new CMenuMgr();
        g_screenView = new CScreenView();
        g_routeSearch = new CRouteSearch();
        g_gameApp = new CGameApp();
        g_gameApp->drawContext = new CDrawContext();

        world->addCharacterScripts(VW_CHARACTER_TYPE_PLAYER, 2000, "while true do Yield() end");
        world->addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, kEnemy, "while true do Yield() end");
        world->installScripts();
        file = world->requestAnimationFile("ch3000.pxd", {std::to_string(kEnemy)}, {0});
        task = new CGameTask();
        task->enter();
        auto player = world->putMainPlayer();
        player->x = player->y = 200.0f;
        for (int i = 0; i < 40 && !(task->state == GAME_TASK_STATE_PLAY && task->map && task->map->isLoaded() &&
                                     file && file->loaded);
             ++i)
            frame();
        ready = task->state == GAME_TASK_STATE_PLAY && file && file->loaded;
    }

    // Enemies spread over the screen around the player, each showing its animation.
    void putEnemies(int n)
    {
        while (int(enemies.size()) < n) {
            const int i = int(enemies.size());
            auto c = world->put(VW_CHARACTER_TYPE_ENEMY, kEnemy);
            c->x = f32(40 + (i * 37) % 880);
            c->y = f32(40 + (i * 53) % 460);
            world->giveInstance(*c, *file);
            enemies.push_back(c);
        }
        while (int(enemies.size()) > n) {
            const auto c = enemies.back();
            enemies.pop_back();
            g_charMgr->remove(c->type, c->id);
        }
    }

    // One frame as the game application runs it.
    void frame()
    {
        world->inputStep();
        g_graFrameArena->advance(true);
        pixieFrame();
        task->update();
        task->draw();
        g_scriptHost->update();
        scriptapitest::drainFiles();
        g_resourceMgr->update();
    }

    std::unique_ptr<scriptapitest::ScriptApiWorld> world;
    std::unique_ptr<scriptapitest::ScriptMapList> maps;
    CCharaAnimFile* file = nullptr;
    CGameTask* task = nullptr;
    std::vector<std::shared_ptr<CCharacter>> enemies;
    bool ready = false;
};

PlayWorld* playWorld()
{
    static PlayWorld* w = startGraphics() ? new PlayWorld() : nullptr;
    return w;
}

void runFrames(benchmark::State& state, int enemies)
{
    PlayWorld* w = playWorld();
    if (!w || !w->ready) {
        state.SkipWithError("no graphics or the scene did not come to play");
        return;
    }
    w->putEnemies(enemies);
    w->frame();
    for (auto _ : state)
        w->frame();
    glFinish();
    state.counters["characters"] = double(g_charMgr->characters[size_t(VW_CHARACTER_TYPE_ENEMY)].size());
}

void BM_PlayFrameWith100Characters(benchmark::State& state) { runFrames(state, kCharacters); }
BENCHMARK(BM_PlayFrameWith100Characters)->Unit(benchmark::kMillisecond);

void BM_PlayFrameWithThePlayerAlone(benchmark::State& state) { runFrames(state, 0); }
BENCHMARK(BM_PlayFrameWithThePlayerAlone)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
