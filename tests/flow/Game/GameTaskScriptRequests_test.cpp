// Menus that scripts ask for through the script functions, served by the
// in-game scene's play step: the map screen in warp mode at a statue.
#include "flow/Game/GameTaskWorld.h"

#include "framework/ScriptMgr/CScriptMgr.h"

namespace {

using namespace gametasktest;

using GameTaskScript = GameTaskWorld;

TEST_F(GameTaskScript, AWarpRequestOpensTheMapScreenAtTheNextPlayUpdateAndMinusOneOpensNothing)
{
    // The player's script asks when the row says so (temporary variable 1).
    chunks[0] = {"player", "function player_2000_initialize()\nend\nfunction player_2000_update()\n"
                           "while VwScriptGetTempVariable(1) ~= 1 do Yield() end\n"
                           "VwMapOpenJizoWarp(-1)\n"
                           "while VwScriptGetTempVariable(1) ~= 2 do Yield() end\n"
                           "VwMapOpenJizoWarp(2.9)\n"
                           "while true do Yield() end\nend\n"};
    start();
    makePlayer();
    ASSERT_TRUE(playing());
    TestScreen::closeAfter = 1000;
    g_scriptMgr->setTempVariable(1, 1);
    frames(5);
    EXPECT_EQ(task->state, GAME_TASK_STATE_PLAY);
    EXPECT_EQ(TestScreen::opened, 0);

    g_scriptMgr->setTempVariable(1, 2);
    ASSERT_TRUE(frameUntil([] { return g_menuMgr->mapMenuRequest == 2 || TestScreen::opened > 0; }, 5));
    ASSERT_TRUE(frameUntil([&] { return task->state == GAME_TASK_STATE_MAP_MENU; }, 3));
    EXPECT_EQ(TestScreen::lastKind, MENU_KIND_MAP);
    EXPECT_EQ(TestScreen::opened, 1);
}

} // namespace
