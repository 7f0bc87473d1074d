// The sample game's own data in the in-game scene: a new game runs the
// sample's opening cut-scene, which puts the protagonist in the town, shows
// its text window and marks the minimap from the first step; the scene then
// plays on with that player instead of dying for want of one.

#include "game/SampleGameTask.h"

#include "framework/Text/CMessageWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

class SampleNewGame : public vwtest::SampleGameTask {
protected:
    // The sample's scripts put the protagonist with these.
    static bool canPutProtagonist()
    {
        const std::vector<ScriptFunctionEntry>& list = g_scriptHost->functionList();
        return std::all_of(std::begin(kPutFunctions), std::end(kPutFunctions), [&](const char* name) {
            return std::any_of(list.begin(), list.end(),
                [&](const ScriptFunctionEntry& e) { return e.name && std::string(e.name) == name; });
        });
    }
    static constexpr const char* kPutFunctions[] = {"VwCharacterPut", "VwCharacterMoveAbsolute"};
};

TEST_F(SampleNewGame, OpensWithTheCutSceneAndPlaysInTheTownWithTheProtagonist)
{
    if (!canPutProtagonist())
        GTEST_SKIP() << "the script functions that put the protagonist are not registered yet";
    startSample();
    ASSERT_TRUE(playing());
    EXPECT_NE(std::string(task->map->fileName).find("town"), std::string::npos) << task->map->fileName;

    // Well past the death display's hold: a scene without a player would
    // have sent the game home by now.
    frames(90);
    ASSERT_EQ(task->state, GAME_TASK_STATE_PLAY);
    const std::shared_ptr<CCharacter> player = g_charMgr->getMainPlayer().lock();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->resourceId, 2100);
    EXPECT_NE(player->state, VW_CHARACTER_STATE_DEATH);
    EXPECT_FLOAT_EQ(player->x, 768.0f);
    EXPECT_FLOAT_EQ(player->y, 512.0f);
    EXPECT_EQ(g_charMgr->playerGroup, 2);
    EXPECT_EQ(flags().get(10300), 1);
    EXPECT_EQ(std::string(task->map->nextMapName), "");
    // The cut-scene is still on: its first text window is up.
    EXPECT_EQ(g_scriptMgr->demoState, CScriptMgr::kDemoRunning);
    EXPECT_FALSE(g_graResTable->messageWindowMgr->textWindows.empty());
}

// A death with no restart point sends the game home, whose entry script puts
// the protagonist back by the door: play goes on there instead of dying again
// and again for want of a player.
TEST_F(SampleNewGame, ADeathWithNoRestartPointGoesHomeAndPlaysOnThere)
{
    if (!canPutProtagonist())
        GTEST_SKIP() << "the script functions that put the protagonist are not registered yet";
    startSample();
    ASSERT_TRUE(playing());
    frames(10);
    std::shared_ptr<CCharacter> player = g_charMgr->getMainPlayer().lock();
    ASSERT_NE(player, nullptr);
    player->state = VW_CHARACTER_STATE_DEATH;
    player.reset();

    ASSERT_TRUE(frameUntil(
        [&] { return std::string(task->map->fileName).find("home") != std::string::npos && task->map->isLoaded(); },
        600))
        << task->map->fileName;
    ASSERT_TRUE(playing());
    frames(90);
    EXPECT_EQ(task->state, GAME_TASK_STATE_PLAY);
    EXPECT_NE(std::string(task->map->fileName).find("home"), std::string::npos) << task->map->fileName;
    player = g_charMgr->getMainPlayer().lock();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->resourceId, 2100);
    EXPECT_NE(player->state, VW_CHARACTER_STATE_DEATH);
    EXPECT_FLOAT_EQ(player->x, 256.0f);
    EXPECT_FLOAT_EQ(player->y, 384.0f);
}

} // namespace
