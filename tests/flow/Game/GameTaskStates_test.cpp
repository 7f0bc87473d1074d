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
    // The demo loops on Yield() without end, so it is still running at each check and does nothing
    // to lift the black.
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
    // Current and target colour are both opaque black, so a fade-in that has begun but does not
    // show yet would fail here too.
    EXPECT_EQ(g_screenView->fadeColour, 0xFF000000u);
    EXPECT_EQ(g_screenView->fadeTargetColour, 0xFF000000u);
    EXPECT_EQ(g_mapMgr->mapId, kTown);
    EXPECT_EQ(std::string(task->map->fileName), "gamedata/town_en.vlwk") << "the map opened the first area itself";
    EXPECT_TRUE(playing());
    EXPECT_EQ(g_screenView->fadeColour, 0xFF000000u) << "held until the demo fades it in";
}

TEST_F(GameTask, AContinuedGameShowsTheLoadingDisplayUntilTheAreaScriptEndsAndTheScrollIsReady)
{
    // With English the display plays the second of these animations, 101. The file must be loaded
    // before the scene asks for it, or loadingAnim stays null, as in the demo test below.
    loadDisplayFile(6060, {100, 101});
    // Five yields keep the area script alive over several frames, so the loading display can be
    // watched until the script ends.
    addChunk("other", "function other()\n  for i = 1, 5 do Yield() end\nend\n");
    continueIn("other", 300.0f, 400.0f);
    g_gameData->placeState->setValue(0, 7);
    flags().set(600, 1);
    start();
    makePlayer();
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_SCRIPT);
    ASSERT_NE(task->loadingAnim, nullptr);
    EXPECT_EQ(task->loadingAnim->animationId, 101u) << "English";
    EXPECT_EQ(g_charMgr->equipTalisman, 7);
    EXPECT_EQ(g_mapMgr->mapId, kOther);
    EXPECT_EQ(std::string(g_mapHolder->restartMapName), "other");
    EXPECT_EQ(g_mapHolder->restartX, 300.0f);
    EXPECT_EQ(g_mapHolder->restartY, 400.0f);
    EXPECT_EQ(flags().get(600), 0) << "the continue's repairs ran";
    EXPECT_EQ(g_scriptMgr->demoState, CScriptMgr::kDemoIdle) << "demo 0 starts nothing";
    // Counting starts at one because the frame() above already ran the script's first frame; six
    // passes of the loop bring it to 7. The limit of 50 ends the loop if play is never requested.
    int scriptFrames = 1;
    while (task->requestedState != GAME_TASK_STATE_PLAY && scriptFrames < 50) {
        EXPECT_NE(task->loadingAnim, nullptr);
        EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_SCRIPT);
        frame();
        ++scriptFrames;
    }
    EXPECT_EQ(scriptFrames, 7) << "the start, five yields, then the finish";
    // The display and the script are dropped in the frame that requests play; the next frame()
    // enters it.
    EXPECT_EQ(task->loadingAnim, nullptr);
    EXPECT_EQ(task->mapScript, nullptr);
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_PLAY);
}

TEST_F(GameTask, AContinueWithADemoHoldsTheScreenBlackAndStartsIt)
{
    addChunk("demo_0042", "function demo_0042()\n  while true do Yield() end\nend\n");
    // The fourth argument is the demo saved with the place: 42 starts demo_0042, while the default
    // 0 starts none.
    continueIn("other", 300.0f, 400.0f, 42);
    start();
    makePlayer();
    frame();
    EXPECT_EQ(g_screenView->fadeColour, 0xFF000000u);
    ASSERT_NE(g_scriptMgr->getRunningDemo(), nullptr);
    EXPECT_EQ(g_scriptMgr->getRunningDemo()->number, 42);
    EXPECT_EQ(task->loadingAnim, nullptr) << "without ch6060.pxd there is no display; the states go on";
    EXPECT_TRUE(playing());
}

TEST_F(GameTask, PlayTimeStopsOneFrameShortOfAnHourAndTheEnterFrameCountsTwice)
{
    addChunk("enter", "function enter()\n  Yield()\nend\n");
    start();
    makePlayer();
    ASSERT_TRUE(playing());
    // At 60 frames a second an hour is 216000 frames. The first frame takes the counter from
    // 215998 to 215999, and the second must leave it there.
    g_gameApp->playTimeFrames = 215998;
    frame();
    EXPECT_EQ(g_gameApp->playTimeFrames, 215999u);
    frame();
    EXPECT_EQ(g_gameApp->playTimeFrames, 215999u);

    // Restarted from zero, since a counter at its limit would hide the steps measured below.
    g_gameApp->playTimeFrames = 0;
    task->map->setNextMap("other.vlwk", "enter", -1);
    bool sawEnterFrame = false;
    // The scene is still in play on the first pass, so play ends the loop only once the enter
    // frame has been seen.
    for (int i = 0; i < 200 && !(task->state == GAME_TASK_STATE_PLAY && sawEnterFrame); ++i) {
        const i32 before = task->state;
        const u32 time = g_gameApp->playTimeFrames;
        frame();
        // This frame began in the enter script state and ended in the next one, so both states
        // counted it and the time rose by 2.
        if (before == GAME_TASK_STATE_MAP_ENTER_SCRIPT && task->state != before) {
            sawEnterFrame = true;
            EXPECT_EQ(g_gameApp->playTimeFrames - time, 2u);
            EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_ENTER) << "entered in the same frame";
        } else {
            EXPECT_EQ(g_gameApp->playTimeFrames - time, 1u) << "state " << before;
        }
    }
    EXPECT_TRUE(sawEnterFrame);
}

struct AreaChangeCase {
    const char* name;
    const char* file;
    bool loadingShown;
};

// The fixture supplies the world and WithParamInterface the case, so TEST_P runs the same steps
// for each row of the table below.
class AreaChange : public GameTaskWorld, public ::testing::WithParamInterface<AreaChangeCase> {};

TEST_P(AreaChange, LeavesLoadsAndEntersRemovingCharactersAndEvents)
{
    // Loaded in both cases, so that a missing display in the same-map case comes from the area
    // being unchanged and not from a missing file.
    loadDisplayFile(6060, {100, 101});
    addChunk("arrive", "function arrive()\n  Yield()\nend\n");
    start();
    makePlayer();
    ASSERT_TRUE(playing());
    ASSERT_EQ(g_mapMgr->mapId, kTown);
    world->put(VW_CHARACTER_TYPE_ENEMY, 100);
    g_eventMgr->putEvent();
    task->map->setNextMap(GetParam().file, "arrive", -1);
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_LEAVE);
    // Holds the state at the end of a frame, added only when it differs from the last one: the
    // length of each stay does not matter, but the sequence must match exactly.
    std::vector<i32> order{task->state};
    bool loadingSeen = false;
    for (int i = 0; i < 200 && task->state != GAME_TASK_STATE_PLAY; ++i) {
        frame();
        loadingSeen = loadingSeen || task->loadingAnim;
        if (order.back() != task->state)
            order.push_back(task->state);
    }
    EXPECT_EQ(order, (std::vector<i32>{GAME_TASK_STATE_MAP_LEAVE, GAME_TASK_STATE_MAP_LOAD,
                         GAME_TASK_STATE_MAP_ENTER_SCRIPT, GAME_TASK_STATE_MAP_ENTER, GAME_TASK_STATE_PLAY}));
    EXPECT_EQ(loadingSeen, GetParam().loadingShown);
    EXPECT_EQ(task->loadingAnim, nullptr);
    EXPECT_TRUE(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY].empty());
    EXPECT_TRUE(g_charMgr->characters[VW_CHARACTER_TYPE_PLAYER].empty()) << "the entry script makes the player";
    EXPECT_TRUE(g_eventMgr->events.empty());
    EXPECT_EQ(task->map->nextMapName[0], '\0');
    EXPECT_EQ(g_scriptMgr->getCurrentMap().lock(), task->map);
}

// The last argument names each instance after its case; GoogleTest accepts only letters, digits
// and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(Areas, AreaChange,
    ::testing::Values(AreaChangeCase{"SameMap", "town.vlwk", false}, AreaChangeCase{"Another", "other.vlwk", true}),
    [](const ::testing::TestParamInfo<AreaChangeCase>& info) { return std::string(info.param.name); });

TEST_F(GameTask, AMenuClosingWithOneOrTwoReturnsToPlayAndThreeGoesHome)
{
    addChunk("home", "function home()\nend\n");
    start();
    makePlayer();
    ASSERT_TRUE(playing());
    for (i32 result : {1, 2}) {
        SCOPED_TRACE(result);
        TestScreen::result = result;
        g_menuMgr->pauseRequest = 1;
        g_menuMgr->diaryPageRequest = 3;
        // The first frame only requests the menu and the second opens it. The test screen sets its
        // result in its first update, so play is requested again before that second frame ends.
        frame();
        EXPECT_EQ(task->requestedState, GAME_TASK_STATE_PAUSE_MENU) << "a pause request beats the diary's";
        frame();
        EXPECT_EQ(task->state, GAME_TASK_STATE_PAUSE_MENU);
        EXPECT_EQ(TestScreen::lastKind, MENU_KIND_PAUSE);
        EXPECT_EQ(task->requestedState, GAME_TASK_STATE_PLAY);
        // The diary request that lost is dropped too, not kept for the next play frame.
        EXPECT_EQ(g_menuMgr->diaryPageRequest, -1);
        frame();
        EXPECT_EQ(task->state, GAME_TASK_STATE_PLAY);
    }

    TestScreen::result = 3;
    g_menuMgr->mapMenuRequest = 0;
    frame();
    frame();
    EXPECT_EQ(task->state, GAME_TASK_STATE_MAP_MENU);
    EXPECT_EQ(task->requestedState, GAME_TASK_STATE_RETURN_HOME);
    EXPECT_EQ(g_screenView->fadeTargetColour, 0xFF000000u);
    EXPECT_EQ(g_screenView->fadeFrames, 12);
    EXPECT_EQ(g_mapHolder->restartX, 0.0f);
    EXPECT_EQ(std::string(task->map->nextMapName), "home.vlwk");
    EXPECT_EQ(std::string(task->map->nextMapEntry), "home");
    // The wait covers the 12 fade frames of the return home and one play frame that finds the next
    // map's name and starts leaving, 13 in all.
    int waited = 0;
    while (task->state != GAME_TASK_STATE_MAP_LEAVE && waited < 50) {
        frame();
        ++waited;
    }
    EXPECT_EQ(waited, 12 + 1) << "twelve frames on the way home, then the play frame that leaves";
    EXPECT_TRUE(playing());
    EXPECT_EQ(g_mapMgr->mapId, kHome);
}

} // namespace
