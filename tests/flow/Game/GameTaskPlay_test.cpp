// The play step on the real world: the gate of the Pause input, the
// item-gain popup's path to its item page, hiding, the dog walk, and the
// player's death with its hold, its display and the restart.
#include "flow/Game/GameTaskWorld.h"

#include "framework/Input/CMouseState.h"
#include "framework/Input/InputActions.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "world/support/ItemTables.h"

#include <functional>

namespace {

using namespace gametasktest;

// Brings the game into play with a living player at 200, 200, and then silences it so that each
// sound heard later belongs to the test. Input and flags set by a test take effect in the next
// frame().
class GamePlay : public GameTaskWorld {
protected:
    void SetUp() override
    {
        GameTaskWorld::SetUp();
        // The demo yields forever, so once called it stays active until endDemo().
        addChunk("demo_0077", "function demo_0077()\n  while true do Yield() end\nend\n");
        addChunk("other", "function other()\nend\n");
        addChunk("home", "function home()\nend\n");
        start();
        player = makePlayer(200.0f, 200.0f);
        ASSERT_TRUE(playing());
        world->stopSounds();
    }
    void TearDown() override
    {
        player.reset();
        GameTaskWorld::TearDown();
    }
    // Sound `id` plays through the players of system sound 10's data.
    void hearAs(i32 id) { g_gameSoundMgr->preloaded[id] = g_gameSoundMgr->preloaded[10]; }
    void pressPause() { world->pressKeyOf(kActionPause); }

    std::shared_ptr<CCharacter> player;
};

// Each case starts from a state in which pausing is allowed and changes one circumstance through
// `arrange`, so a refusal can be put down to that circumstance.
struct GateCase {
    const char* name;
    std::function<void(CCharacter& player, CFlagBlock& flags)> arrange;
    bool pauses;
};

class PauseGate : public GamePlay, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PauseGate, ThePauseActionOpensThePauseMenuOnlyWhenEverythingAllowsIt)
{
    // Must run before the key press, because the gate is judged in the frame that reads the key.
    GetParam().arrange(*player, flags());
    pressPause();
    frame();
    EXPECT_EQ(task->requestedState == GAME_TASK_STATE_PAUSE_MENU, GetParam().pauses);
    // A refused press makes no sound either.
    EXPECT_EQ(world->playing(11) > 0, GetParam().pauses);
}

// Flag 20010 alone blocks the pause, and 20011 set beside it lifts the block again; the two chase
// cases differ in just that flag.
INSTANTIATE_TEST_SUITE_P(Gate, PauseGate,
    ::testing::Values(GateCase{"Allowed", [](CCharacter&, CFlagBlock&) {}, true},
        GateCase{"PauseLocked", [](CCharacter&, CFlagBlock& f) { f.set(5, 1); }, false},
        GateCase{"ChaseWithoutItsEnd", [](CCharacter&, CFlagBlock& f) { f.set(20010, 1); }, false},
        GateCase{"ChaseEnded",
            [](CCharacter&, CFlagBlock& f) {
                f.set(20010, 1);
                f.set(20011, 1);
            },
            true},
        GateCase{"Hiding", [](CCharacter& p, CFlagBlock&) { p.refugeLevel = 1; }, false},
        GateCase{"Booting", [](CCharacter& p, CFlagBlock&) { p.booting = 1; }, false},
        GateCase{"Demo", [](CCharacter&, CFlagBlock&) { g_scriptMgr->callDemo(77); }, false},
        GateCase{"Occupied",
            [](CCharacter& p, CFlagBlock&) {
                g_scriptMgr->setOccupation(g_charMgr->get(p.type, p.id));
                g_scriptMgr->setOccupied(true);
            },
            false},
        GateCase{"Tutorial", [](CCharacter&, CFlagBlock& f) { f.set(1, 1); }, false}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

struct PopupCase {
    const char* name;
    bool click;
};

class PopupPath : public GamePlay, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(PopupPath, TheGainedItemsPageOpensEvenInTheTutorialAndThatFrameSkipsTheWorld)
{
    world->writeData("ItemDataBase.dat", worldtest::itemTable({worldtest::itemRow(3110, 1)}));
    g_itemMgr->loadItemDataBase();
    // The table loads over several frames. Waiting for failure as well ends the wait promptly if
    // the file is rejected, and initItems() must not run before this.
    ASSERT_TRUE(frameUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
    g_itemMgr->initItems();
    // The flag that blocks the pause in the gate test; the popup has to get past it.
    flags().set(1, 1);
    // A running timer means the popup is showing, and the item number decides which page it leads
    // to.
    g_menuMgr->itemGainTimer = 30;
    g_menuMgr->itemGainItem = 3110;
    // The fade serves as a probe: the end of the play step would advance its counter, so a counter
    // still at 0 shows that the frame left early.
    g_screenView->startFade(0xFF000000u, 10);
    if (GetParam().click)
        world->setMouse(860, 450, true);
    else
        pressPause();
    frame();
    EXPECT_EQ(g_screenView->fadeCounter, 0) << "the play tail did not run";
    EXPECT_EQ(g_menuMgr->itemPageRequest, 1) << "the key-item page";
    // The same key must lead to the item page instead of the pause menu, not to both.
    EXPECT_EQ(g_menuMgr->pauseRequest, 0);
    EXPECT_GT(world->playing(11), 0);
    if (GetParam().click)
        EXPECT_EQ(getMouseState().events, 0u) << "the click was used up";
    // The button is released so that the following frames do not see the click again. The request
    // then takes two frames: the first asks for the item menu state, the second opens the page.
    world->setMouse(860, 450, false);
    frame();
    EXPECT_EQ(task->requestedState, GAME_TASK_STATE_ITEM_MENU);
    frame();
    EXPECT_EQ(TestScreen::lastKind, MENU_KIND_ITEM_KEY);
}

INSTANTIATE_TEST_SUITE_P(Input, PopupPath, ::testing::Values(PopupCase{"Pause", false}, PopupCase{"Click", true}),
    [](const ::testing::TestParamInfo<PopupCase>& info) { return std::string(info.param.name); });

TEST_F(GamePlay, AClickWithoutThePopupDoesNothing)
{
    // The same position as in the popup test, so the missing popup is the sole difference.
    world->setMouse(860, 450, true);
    frame();
    EXPECT_EQ(task->requestedState, -1);
    EXPECT_EQ(world->playing(11), 0);
}

// `hideFrames` and `sensing` are the values while still hidden, and `leadAfter` is the camera's
// look-ahead one frame after leaving.
struct HideCase {
    int frames;
    i32 hideFrames;
    u8 sensing;
    u8 leadAfter;
};

class Hiding : public GamePlay, public ::testing::WithParamInterface<HideCase> {};

TEST_P(Hiding, SensingRisesOnTheFifthFrameAndTheLookAheadReturnsAfterTwo)
{
    player->refugeLevel = 1;
    frames(GetParam().frames);
    EXPECT_EQ(task->hideFrames, GetParam().hideFrames);
    EXPECT_EQ(g_charMgr->sensingActive, GetParam().sensing);
    EXPECT_EQ(task->map->camera.leadEnable, 0);
    player->refugeLevel = 0;
    // Cleared by hand, so the 1 checked below must have been set again by the frame.
    task->map->camera.offsetEnable = 0;
    frame();
    // Leaving counts down by one a frame while sensing drops at once. After one hidden frame the
    // count falls from 1 to 0 and the look-ahead stays off; after two it falls from 2 to 1 and the
    // look-ahead returns.
    EXPECT_EQ(task->hideFrames, GetParam().hideFrames - 1);
    EXPECT_EQ(g_charMgr->sensingActive, 0);
    EXPECT_EQ(task->map->camera.leadEnable, GetParam().leadAfter);
    EXPECT_EQ(task->map->camera.offsetEnable, 1);
}

// The count stops at 4: the fifth hidden frame leaves it there and raises sensing instead.
INSTANTIATE_TEST_SUITE_P(Frames, Hiding,
    ::testing::Values(HideCase{1, 1, 0, 0}, HideCase{2, 2, 0, 1}, HideCase{4, 4, 0, 1}, HideCase{5, 4, 1, 1}),
    [](const ::testing::TestParamInfo<HideCase>& info) { return std::to_string(info.param.frames); });

TEST_F(GamePlay, TheDogWalkUnlocksAtTenMinutesOfCountedFramesButNotDuringADemo)
{
    // Talisman 7 and gimmick 49251 together make up the dog walk; the last part of the test
    // changes the talisman and the counting stops.
    g_charMgr->equipTalisman = 7;
    world->put(VW_CHARACTER_TYPE_GIMMICK, 49251);
    CTrophyBlock& trophies = *g_gameData->achievements;
    // Ten minutes at 60 frames a second are 36000. Three frames from 35998 would give 36001, so
    // the counter is seen to stop at its limit.
    trophies.setCounter(CGameTask::kDogWalkCounter, 35998);
    g_scriptMgr->callDemo(77);
    frames(3);
    EXPECT_EQ(trophies.counter(CGameTask::kDogWalkCounter), 36000) << "demo frames count";
    EXPECT_EQ(trophies.mark(20), 0);
    // The full counter alone does not unlock; the mark comes with the first frame after the demo.
    g_scriptMgr->endDemo();
    frame();
    EXPECT_EQ(trophies.counter(CGameTask::kDogWalkCounter), 36000);
    EXPECT_EQ(trophies.mark(20), 1);

    g_charMgr->equipTalisman = 6;
    trophies.setCounter(CGameTask::kDogWalkCounter, 5);
    frame();
    EXPECT_EQ(trophies.counter(CGameTask::kDogWalkCounter), 5) << "only with the dog talisman";
}

} // namespace
