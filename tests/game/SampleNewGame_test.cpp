// The sample game's own data in the in-game scene: a new game runs the
// sample's opening cut-scene, which puts the protagonist in the town, shows
// its text window and marks the minimap from the first step; the scene then
// plays on with that player instead of dying for want of one.

#include "flow/Game/GameTaskWorld.h"
#include "game/SampleData.h"

#include "framework/Text/CMessageWindowMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SampleNewGame : public gametasktest::GameTaskWorld {
protected:
    // The sample data is built once, by the data tool, as the build does.
    static void SetUpTestSuite() { ASSERT_FALSE(vwtest::sampleGamedata().empty()); }

    // The sample's areas and scripts in place of the harness's own.
    void SetUp() override
    {
        GameTaskWorld::SetUp();
        for (const auto& e : fs::directory_iterator(vwtest::sampleGamedata()))
            if (e.path().extension() == ".vlwk")
                world->writeData(e.path().filename().string(), readBytes(e.path()));
        m_bundle = readBytes(vwtest::sampleGamedata() / "script.lub");
        ASSERT_FALSE(m_bundle.empty());
    }

    void startSample()
    {
        g_scriptHost->installBundle(m_bundle.data(), u32(m_bundle.size()));
        task = new CGameTask();
        task->enter();
    }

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

    std::vector<std::uint8_t> m_bundle;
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
