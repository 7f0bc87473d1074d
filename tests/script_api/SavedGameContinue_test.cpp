// A game saved through the game data functions in the in-game scene, loaded
// back and continued: the continued game enters the saved area at the saved
// place and runs that area's script.
#include "flow/Game/GameTaskWorld.h"

#include "framework/GameData/CGameData.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

#include <filesystem>

namespace {

using namespace gametasktest;

using SavedGame = GameTaskWorld;

TEST_F(SavedGame, AGameSavedByTheAreaScriptContinuesInThatArea)
{
    // The first visit saves the place (the current area's listed name) and
    // the game; a visit of the continued game marks flag 901.
    addChunk("other", "function other()\n"
                      "  if VwGameDataGetFlag(900) == 0 then\n"
                      "    VwGameDataSetFlag(1, 900)\n"
                      "    VwGameDataSavePlace('', 320.5, 240, 0)\n"
                      "    VwGameDataSave()\n"
                      "  else\n"
                      "    VwGameDataSetFlag(1, 901)\n"
                      "  end\n"
                      "end\n");
    start();
    makePlayer();
    ASSERT_TRUE(playing());
    ASSERT_EQ(g_mapMgr->mapId, kTown);
    task->map->setNextMap("other.vlwk", "other", -1);
    ASSERT_TRUE(frameUntil([&] { return task->state == GAME_TASK_STATE_MAP_ENTER; }));
    makePlayer(); // the area change removed the characters
    ASSERT_EQ(g_mapMgr->mapId, kOther);
    // The play step carries the request out.
    ASSERT_TRUE(frameUntil([&] { return g_gameData->request == CGameData::kFinished; }));
    ASSERT_EQ(g_gameData->result, CGameData::kResultSuccess);
    ASSERT_TRUE(std::filesystem::exists(CGameData::kSavePath));

    // Whatever the running game holds now, the continue reads the file.
    delete task;
    task = nullptr;
    g_gameData->location->setName("town");
    g_gameData->location->setPlace(1.0f, 1.0f, 0);
    flags().set(900, 0);
    g_gameData->request = CGameData::kLoad;
    g_gameData->processSaveRequest();
    ASSERT_EQ(g_gameData->result, CGameData::kResultSuccess);
    ASSERT_EQ(g_gameData->exists, 1);
    ASSERT_EQ(flags().get(900), 1);

    task = new CGameTask();
    task->enter();
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_SCRIPT);
    EXPECT_EQ(g_mapMgr->mapId, kOther);
    EXPECT_EQ(std::string(g_mapHolder->restartMapName), "other");
    EXPECT_EQ(g_mapHolder->restartX, 320.0f);
    EXPECT_EQ(g_mapHolder->restartY, 240.0f);
    EXPECT_TRUE(playing());
    EXPECT_EQ(std::string(task->map->fileName), "gamedata/other.vlwk");
    EXPECT_EQ(flags().get(901), 1) << "the saved area's script ran";
}

} // namespace
