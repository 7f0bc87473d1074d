// The sample game's own data in the in-game scene: a new game runs the
// sample's opening cut-scene, which puts the protagonist in the town, shows
// its text window and marks the minimap from the first step; the scene then
// plays on with that player instead of dying for want of one.

#include "game/SampleGameTask.h"

#include "framework/Script/CScriptHost.h"
#include "framework/Script/ScriptContext.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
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

// A character taken away (out of the window, or with its area) has its
// script asked to exit and resumed until it returns. The town's characters'
// scripts return within a few resumes, both while their initialize step
// still waits for an animation file that never comes and once they play,
// rather than running their loops on until the stop gives up on them.
struct ExitCase {
    const char* phase;
    bool animationFiles;
    i32 state;
    friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.phase; }
};

class SampleScriptsExit : public vwtest::SampleGameTask, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SampleScriptsExit, EveryTownCharactersScriptReturnsSoonOnceAskedToExit)
{
    const ExitCase& c = GetParam();
    if (c.animationFiles)
        for (const auto& e : std::filesystem::directory_iterator(vwtest::sampleGamedata()))
            if (e.is_regular_file() && e.path().extension() != ".vlwk")
                world->writeData(e.path().filename().string(), readBytes(e.path()));
    // A continued game: the town with no cut-scene holding its characters.
    continueIn("town", 768.0f, 512.0f);
    startSample();
    ASSERT_TRUE(playing(600));
    // The wanderer, the signpost and the shed (the way west needs no file
    // and plays at once; the crate is there only by chance). The others
    // running are checked too, in whatever state they are.
    const std::set<i32> town = {100, 200, 230};
    auto reached = [&] {
        std::set<i32> seen;
        for (const auto& kind : g_charMgr->characters)
            for (const auto& entry : kind)
                if (entry.second->state == c.state)
                    seen.insert(entry.second->resourceId);
        return std::includes(seen.begin(), seen.end(), town.begin(), town.end());
    };
    ASSERT_TRUE(frameUntil(reached, 600)) << [&] {
        std::string seen;
        for (const auto& kind : g_charMgr->characters)
            for (const auto& entry : kind)
                seen += " " + std::to_string(entry.second->resourceId) + ":" + std::to_string(entry.second->state);
        return "characters (number:state):" + seen;
    }();
    // Their scripts have run a while in that state.
    frames(30);

    std::vector<std::shared_ptr<CCharacter>> running;
    for (const auto& kind : g_charMgr->characters)
        for (const auto& entry : kind)
            if (entry.second->script && entry.second->script->state() != ScriptContext::kFinished)
                running.push_back(entry.second);
    ASSERT_GE(running.size(), town.size());

    constexpr int kResumes = 5;
    for (const std::shared_ptr<CCharacter>& character : running) {
        const std::shared_ptr<ScriptContext> script = character->script;
        script->setExitRequested(true);
        g_scriptMgr->pushCurrentObject(character);
        for (int i = 0; i < kResumes && script->state() != ScriptContext::kFinished; ++i) {
            script->setWaitFrames(0);
            g_scriptHost->resume(script);
        }
        g_scriptMgr->popCurrentObject();
        EXPECT_EQ(script->state(), ScriptContext::kFinished)
            << "character " << character->resourceId << " still runs after " << kResumes << " resumes";
    }
}

INSTANTIATE_TEST_SUITE_P(Phases, SampleScriptsExit,
    ::testing::Values(ExitCase{"Loading", false, CHARACTER_STATE_INIT},
        ExitCase{"Playing", true, VW_CHARACTER_STATE_ACTIVE}),
    [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.phase); });

} // namespace
