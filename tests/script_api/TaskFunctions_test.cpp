/*
 * Runs short Lua scripts through the task functions and checks what they leave in the global game
 * application and menu manager. Every script ends in a TestReport call, so the expected report
 * also shows that the calls before it returned. A TaskWorld must stand before a script runs, since
 * it makes the objects that the checks read.
 */
#include "ScriptApiRows.h"

#include "flow/Game/CGameTask.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Title/CTitleTask.h"
#include "framework/App/CGameApp.h"
#include "world/Map/CMapHolder.h"

#include <gtest/gtest.h>

using namespace scriptapitest;

namespace {

// The game application and menu manager the task functions write to.
class TaskWorld {
public:
    TaskWorld()
    {
        g_gameApp = new CGameApp();
        g_menuMgr = new CMenuMgr();
    }
    ~TaskWorld()
    {
        deleteMenuMgr();
        delete g_gameApp;
        g_gameApp = nullptr;
    }
    TaskWorld(const TaskWorld&) = delete;
    TaskWorld& operator=(const TaskWorld&) = delete;
};

// The cast gives null both for another class and for a null next, so both helpers are false when
// no scene was asked for.
bool nextIsGame() { return dynamic_cast<CGameTask*>(g_gameApp->next) != nullptr; }
bool nextIsTitle() { return dynamic_cast<CTitleTask*>(g_gameApp->next) != nullptr; }

} // namespace

TEST(TaskFunctions, ChangeTaskMakesTheLastAskedSceneTheNextOneAndTheTitleReleasesTheMap)
{
    struct Case {
        const char* lua;
        bool game;
        bool releasesMap;
    };
    // 0.9, a word and a missing argument lead to the title just as 0 does, while 7 leads to the
    // game as 1 does.
    const Case cases[] = {
        {"VwChangeTask(1)", true, false},
        {"VwChangeTask(7)", true, false},
        {"VwChangeTask(0)", false, true},
        {"VwChangeTask(0.9)", false, true},
        {"VwChangeTask('abc')", false, true},
        {"VwChangeTask()", false, true},
        {"VwChangeTask(0) VwChangeTask(1)", true, true},
        {"VwChangeTask(1) VwChangeTask(0)", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lua);
        ScriptApiWorld world;
        TaskWorld tasks;
        ASSERT_TRUE(world.loadArea("town.vlwk", tools::AreaDescription{}));
        expectOneReport(world, std::string(c.lua) + " TestReport(1)", {num(1)});
        EXPECT_EQ(nextIsGame(), c.game);
        EXPECT_EQ(nextIsTitle(), !c.game);
        // A change to the title hands the map over to be taken apart, even
        // when a later change in the frame goes to the game again.
        EXPECT_EQ(g_mapHolder->releasingMap == world.map, c.releasesMap);
    }
}

TEST(TaskFunctions, PauseAndPlayTime)
{
    ScriptApiHarness world;
    TaskWorld tasks;
    expectOneReport(world, "VwPause(5) TestReport(1)", {num(1)});
    // The request reads 1, not the 5 passed in.
    EXPECT_EQ(g_menuMgr->pauseRequest, 1);

    struct Case {
        u32 frames;
        double seconds;
    };
    // The rows fit 60 frames to a second, rounded down: 119 frames give 1 and 120 give 2.
    for (const Case c : {Case{0, 0}, Case{119, 1}, Case{120, 2}, Case{215999, 3599}}) {
        SCOPED_TRACE(c.frames);
        g_gameApp->playTimeFrames = c.frames;
        expectOneReport(world, "TestReport(VwGetPlayTime('x'))", {num(c.seconds)});
    }
}

TEST(TaskFunctions, PlayTimeCountsInSecondsOfTheFrameRate)
{
    ScriptApiHarness world(30);
    TaskWorld tasks;
    // 95 / 30 is 3.17, cut to 3; at 60 frames a second it would be 1.
    g_gameApp->playTimeFrames = 95;
    expectOneReport(world, "TestReport(VwGetPlayTime())", {num(3)});
}
