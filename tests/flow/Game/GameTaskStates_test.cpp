// The in-game scene's states on the real world: a new and a continued game,
// the play-time counter, the area change to the same and another area, the
// menu states' results and the way home.
#include "flow/Game/GameTaskWorld.h"

#include "framework/Data/Language.h"
#include "framework/Script/ScriptContext.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

namespace {

using namespace gametasktest;

using GameTask = GameTaskWorld;

TEST_F(GameTask, ANewGamePlaysInItsFirstUpdateHeldBlackWhileDemoTenRuns)
{
    addChunk("demo_0010", "function demo_0010()\n  while true do Yield() end\nend\n");
    start();
    EXPECT_EQ(task->state, GAME_TASK_STATE_START);
    EXPECT_EQ(g_mapHolder->getMap().lock(), task->map);
    EXPECT_EQ(g_charMgr->filterTexture, task->pair(4)->colorTexture);
    makePlayer();
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_PLAY);
    EXPECT_EQ(g_scriptMgr->demoState, CScriptMgr::kDemoRunning);
    ASSERT_NE(g_scriptMgr->getRunningDemo(), nullptr);
    EXPECT_EQ(g_scriptMgr->getRunningDemo()->number, 10);
    EXPECT_EQ(g_screenView->fadeColour, 0xFF000000u);
    EXPECT_EQ(g_screenView->fadeTargetColour, 0xFF000000u);
    EXPECT_EQ(g_mapMgr->mapId, kTown);
    EXPECT_EQ(std::string(task->map->fileName), "gamedata/town_en.vlwk") << "the map opened the first area itself";
    EXPECT_TRUE(playing());
    EXPECT_EQ(g_screenView->fadeColour, 0xFF000000u) << "held until the demo fades it in";
}

} // namespace
