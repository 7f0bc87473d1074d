#pragma once
// The in-game scene on the real world, headless: the script API's world
// (managers in the boot's order, the script API registered, fake input, a
// file manager drained each frame) with the menu manager hosting a test
// screen, the screen view, the route search and the game application; a
// map list and small areas written into gamedata/, and the scene's frame as
// the game application runs it.

#include "script_api/ScriptApiHarness.h"
#include "script_api/ScriptMapList.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Pixie/PixieInstance.h"
#include "flow/Game/CGameTask.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/CMenuScreen.h"
#include "framework/App/CGameApp.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Screen/CScreenView.h"
#include "world/Event/CEventMgr.h"
#include "world/Map/CMap.h"
#include "world/Route/CRouteSearch.h"
#include "writers/AreaWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace gametasktest {

constexpr i32 kTown = 1000, kHome = 1002, kTrain = 1007, kOther = 1010;

// A screen that closes with the result its test chooses, after `frames` updates.
struct TestScreen : CMenuScreen {
    void update() override
    {
        if (++updates >= closeAfter && g_menuMgr)
            g_menuMgr->result = result;
    }
    static inline i32 result = 1;
    static inline int closeAfter = 1;
    static inline MenuKind lastKind = MENU_KIND_NONE;
    static inline i32 opened = 0;
    int updates = 0;
};

inline CMenuScreen* makeTestScreen(MenuKind kind, i32)
{
    TestScreen::lastKind = kind;
    ++TestScreen::opened;
    return new TestScreen();
}

// One block with a plain image, so a camera anywhere near streams it in.
inline tools::AreaDescription smallArea()
{
    tools::AreaDescription a;
    a.width = 1;
    a.height = 1;
    a.blocks.resize(1);
    a.blocks[0].image.file = tools::solidBlockImage(0xFF203040u, 4, 4);
    return a;
}

class GameTaskWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        world = std::make_unique<scriptapitest::ScriptApiWorld>();
        maps = std::make_unique<scriptapitest::ScriptMapList>(
            std::vector<std::pair<u32, std::string>>{
                {kTown, "town"}, {kHome, "home"}, {kTrain, "train"}, {kOther, "other"}},
            false);
        // English reads the "_en" variants of some areas.
        for (const char* name : {"town", "home", "train", "other"})
            for (const char* suffix : {"", "_en"})
                world->writeData(std::string(name) + suffix + ".vlwk", tools::writeArea(smallArea()));
        g_menuMgr = new CMenuMgr();
        g_menuMgr->screenMaker = &makeTestScreen;
        TestScreen::result = 1;
        TestScreen::closeAfter = 1;
        TestScreen::opened = 0;
        TestScreen::lastKind = MENU_KIND_NONE;
        g_screenView = new CScreenView();
        g_routeSearch = new CRouteSearch();
        g_gameApp = new CGameApp();
    }
    void TearDown() override
    {
        delete task;
        task = nullptr;
        delete g_gameApp;
        g_gameApp = nullptr;
        delete g_routeSearch;
        g_routeSearch = nullptr;
        deleteMenuMgr();
        delete g_screenView;
        g_screenView = nullptr;
        world.reset();
        maps.reset();
    }

    // The Lua sources of the run: area scripts, demos and character scripts.
    void addChunk(const std::string& chunk, const std::string& lua) { chunks.push_back({chunk, lua}); }
    void installScripts()
    {
        std::vector<tools::ScriptSource> sources = chunks;
        const std::vector<std::uint8_t> bundle = tools::buildScriptBundle(sources, tools::ChunkLayout::Source);
        g_scriptHost->installBundle(bundle.data(), u32(bundle.size()));
    }

    // A saved game to continue in `area` at (x, y).
    void continueIn(const char* area, f32 x, f32 y, i32 demo = 0)
    {
        g_gameData->exists = 1;
        g_gameData->location->setName(area);
        g_gameData->location->setPlace(x, y, demo);
    }

    // The scene made current: the game application's next task entered.
    void start()
    {
        installScripts();
        task = new CGameTask();
        task->enter();
    }
    // One frame as the game application runs it: input, the scene's update
    // and skipped draw, the script task, then the next file poll and
    // resource step.
    void frame()
    {
        world->inputStep();
        g_graFrameArena->advance(true);
        pixieFrame();
        task->update();
        task->drawSkipped();
        g_scriptHost->update();
        scriptapitest::drainFiles();
        g_resourceMgr->update();
    }
    // Writes and loads "ch<number>.pxd" with the one object and its animations
    // (each ends at frame 20), as the boot leaves the displays' files loaded.
    void loadDisplayFile(i32 number, const std::vector<u16>& animations)
    {
        const std::string object = std::to_string(number);
        CCharaAnimFile* file = world->requestAnimationFile("ch" + object + ".pxd", {object}, animations);
        ASSERT_NE(file, nullptr);
        for (int i = 0; i < 20 && !file->loaded; ++i) {
            scriptapitest::drainFiles();
            g_resourceMgr->update();
        }
        ASSERT_EQ(file->loaded, 1);
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }
    bool frameUntil(const std::function<bool()>& done, int most = 200)
    {
        for (int i = 0; i < most && !done(); ++i)
            frame();
        return done();
    }
    // Frames until the scene plays on a running area.
    bool playing(int most = 200)
    {
        return frameUntil(
            [&] {
                return task->state == GAME_TASK_STATE_PLAY && task->requestedState < 0 && task->map &&
                       task->map->isLoaded();
            },
            most);
    }

    // The main player, its update script yielding for ever.
    std::shared_ptr<CCharacter> makePlayer(f32 x = 100.0f, f32 y = 100.0f)
    {
        auto player = world->put(VW_CHARACTER_TYPE_PLAYER, 2000);
        g_charMgr->setMainPlayer(player->id, player);
        player->x = x;
        player->y = y;
        return player;
    }

    CFlagBlock& flags() { return *g_gameData->flags; }

    std::unique_ptr<scriptapitest::ScriptApiWorld> world;
    std::unique_ptr<scriptapitest::ScriptMapList> maps;
    std::vector<tools::ScriptSource> chunks{
        {"player", "function player_2000_initialize()\nend\nfunction player_2000_update()\n"
                   "while true do Yield() end\nend\n"}};
    CGameTask* task = nullptr;
};

} // namespace gametasktest
