/*
 * Checks the script functions that make, link, run and delete demos, by running Lua and then
 * reading the script, event and menu managers. A demo is made for an event record and waits in
 * demoList until that record fires; the script manager then starts it, updates it each frame and
 * ends it, and it leaves the list unless it repeats. A made demo is also the current one, on which
 * the variable, link and repeat calls act. The fixture adds the menu manager and a frame step that
 * runs these stages in order.
 */
#include "ScriptApiRows.h"

#include "flow/Menu/CMenuMgr.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/ScriptMgr/CScriptDemo.h"
#include "world/Event/CEventMgr.h"

#include <gtest/gtest.h>

#include <memory>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// The world with a menu manager, and the in-game scene's per-frame cut-scene
// step after the event test of each frame.
class ScriptDemoFunctions : public ::testing::Test {
protected:
    void SetUp() override { g_menuMgr = new CMenuMgr(); }
    void TearDown() override
    {
        // The world goes first, so that g_menuMgr is still valid while it is taken down.
        world.reset();
        delete g_menuMgr;
        g_menuMgr = nullptr;
    }

    void playFrame()
    {
        world->frame();
        // Events are updated before a demo may start, so a flag set ahead of the frame starts its
        // demo within that same frame.
        g_eventMgr->update();
        CScriptMgr* s = g_scriptMgr;
        if (s->demoState != CScriptMgr::kDemoRunning)
            s->tryStartDemo();
        // The state is read again after each step instead of branching once. A demo can therefore
        // start and get its first update in one frame, and one that finishes in its update is
        // ended in that frame too.
        if (s->demoState == CScriptMgr::kDemoRunning)
            s->updateDemo();
        if (s->demoState == CScriptMgr::kDemoEnded)
            s->endDemo();
    }

    // A record that fires once game flag `flag` is set.
    static i32 flagEvent(i32 flag)
    {
        const i32 id = g_eventMgr->putEvent();
        std::shared_ptr<CEventDecision> e = g_eventMgr->findEvent(id);
        e->type = kEventFlag;
        e->state = kEventArmed;
        e->flagOrItem = flag;
        return id;
    }

    // Built together with the fixture, so it already exists when SetUp creates the menu manager.
    std::unique_ptr<ScriptApiWorld> world = std::make_unique<ScriptApiWorld>();
};

TEST_F(ScriptDemoFunctions, WithoutACurrentDemoEveryReadGivesItsDefault)
{
    const std::vector<Report>& reports = world->run(
        "VwScriptDemoMake(1, 12345)\n" // no such record: no demo
        "VwScriptDemoSetVariable(5, 1)\n"
        "VwScriptDemoResetCurrent()\n"
        "TestReport(VwScriptDemoGetVariable(5), VwScriptDemoIsCharacterActive(), VwScriptDemoGetCharacterId(0),"
        " VwScriptDemoIsExistCharacter(0), VwScriptDemoGetPosition())\n"
        "TestReport(VwScriptGetTempVariable(7), VwScriptDemoGetIsPlayingDemo())");
    ASSERT_EQ(reports.size(), 2u);
    // The position call pushes two numbers, which makes six values out of five calls. Without a
    // demo the characters count as active (1), while the variable and the character id read as -1.
    expectReport(reports[0], {num(-1), num(1), num(-1), num(0), num(0), num(0)});
    // A temp variable that was never set reads as the value of VW_INVALID_TEMP_VARIABLE.
    expectReport(reports[1], {num(-99999999), num(0)});
    EXPECT_TRUE(g_scriptMgr->demoList.empty());
}

TEST_F(ScriptDemoFunctions, AMadeDemoStaysCurrentForItsLinksAndVariables)
{
    const i32 event = g_eventMgr->putEvent();
    auto enemy = world->put(VW_CHARACTER_TYPE_ENEMY, 100, VW_CHARACTER_STATE_ACTIVE);
    // Not active, so linking it to the demo changes what VwScriptDemoIsCharacterActive answers.
    auto waiting = world->put(VW_CHARACTER_TYPE_ENEMY, 101, CHARACTER_STATE_NONE);
    const std::vector<Report>& reports = world->run(
        "VwScriptDemoMake(42, " + std::to_string(event) + ")\n" +
        "VwScriptDemoAddCharacterId(1, " + std::to_string(enemy->id) + ", 3)\n" +
        "VwScriptDemoAddCharacterId(1, " + std::to_string(waiting->id) + ", 3)\n" // key 3 keeps the first
        "VwScriptDemoAddCharacterId(1, 999, 4)\n"                                   // no such character
        "VwScriptDemoSetVariable(5, 1)\n"
        "VwScriptDemoSetVariable(5, 2)\n"
        "TestReport(VwScriptDemoGetVariable(5), VwScriptDemoGetCharacterId(3), VwScriptDemoIsExistCharacter(4),"
        " VwScriptDemoIsCharacterActive())\n"
        "VwScriptDemoDeleteVariable(5)\n"
        "VwScriptDemoSetVariable(5, 2)\n"
        "VwScriptDemoResetCurrent()\n" // the stack is empty again: the last made demo is current
        "VwScriptDemoResetCurrent()\n" // nothing left to pop
        "VwScriptDemoAddCharacterId(1, " + std::to_string(waiting->id) + ", 6)\n" +
        "TestReport(VwScriptDemoGetVariable(5), VwScriptDemoIsCharacterActive())\n"
        "VwScriptSetTempVariable(7, 1)\n"
        "VwScriptSetTempVariable(7, 2)\n"
        "TestReport(VwScriptGetTempVariable(7))");
    ASSERT_EQ(reports.size(), 3u);
    // The variable reads 1 and not 2, because setting one that exists leaves it as it is until it
    // is deleted. The final 1 also shows that the waiting character was not linked under the taken
    // key 3.
    expectReport(reports[0], {num(1), num(enemy->id), num(0), num(1)});
    // After the delete the new value 2 is accepted. The waiting character is now linked under key
    // 6, and this one inactive link turns the answer to 0 although the other character is active.
    expectReport(reports[1], {num(2), num(0)});
    // Temp variables are simply overwritten, unlike those of a demo.
    expectReport(reports[2], {num(2)});
    ASSERT_EQ(g_scriptMgr->demoList.size(), 1u);
    EXPECT_EQ(g_scriptMgr->demoList.front()->number, 42);
    EXPECT_EQ(g_scriptMgr->demoList.front()->state, CScriptDemo::kSet);
    // An empty stack does not mean that there is no current demo: the link under key 6 was made in
    // this condition.
    EXPECT_EQ(g_scriptMgr->demoStackDepth(), 0u);
}

TEST_F(ScriptDemoFunctions, TheRepeatFlagActsOnTheCurrentDemoOrEveryDemoOfANumber)
{
    // Three demos numbered 0, 0 and 5, their events consumed; demo 5 is current.
    i32 events[3];
    std::string lua;
    const i32 numbers[3] = {0, 0, 5};
    for (int i = 0; i < 3; ++i) {
        events[i] = g_eventMgr->putEvent();
        // Consumed beforehand, so that the repeat flag shows as a change from consumed to rearmed.
        g_eventMgr->findEvent(events[i])->state = kEventConsumed;
        lua += "VwScriptDemoMake(" + std::to_string(numbers[i]) + ", " + std::to_string(events[i]) + ")\n";
    }
    auto stateOf = [&](int i) { return g_eventMgr->findEvent(events[i])->state; };
    // -1 picks the current demo, number 5, and leaves the two numbered 0 alone.
    world->run(lua + "VwScriptDemoSetRepeatFlag(-1)");
    EXPECT_EQ(stateOf(0), kEventConsumed);
    EXPECT_EQ(stateOf(2), kEventRearmed);
    // 0 is an ordinary demo number here, so both demos that carry it are changed although neither
    // is current.
    world->run("VwScriptDemoSetRepeatFlag(0)");
    EXPECT_EQ(stateOf(0), kEventRearmed);
    EXPECT_EQ(stateOf(1), kEventRearmed);
    EXPECT_EQ(g_eventMgr->findEvent(events[0])->repeat, 1);
    // Takes back the flag of the current demo only: its event returns to consumed, while those of
    // the demos numbered 0 stay rearmed.
    world->run("VwScriptDemoResetRepeatFlag()");
    EXPECT_EQ(stateOf(2), kEventConsumed);
    EXPECT_EQ(stateOf(0), kEventRearmed);
    EXPECT_EQ(g_scriptMgr->getCurrentDemo()->repeat, 0);
}

TEST_F(ScriptDemoFunctions, AMadeDemoRunsWhenItsEventFiresAndLeavesTheListUnlessItRepeats)
{
    // The demo number is padded to four digits to find the function, 7 giving demo_0007. The Yield
    // spreads the demo over two frames, with one report in each.
    world->addChunk("demo_0007", "function demo_0007()\nTestReport(7)\nYield()\nTestReport(8)\nend\n");
    const i32 once = flagEvent(300);
    const i32 again = flagEvent(301);
    world->run("VwScriptDemoMake(7, " + std::to_string(once) + ")\nVwScriptDemoResetCurrent()\n" +
               "VwScriptDemoMakeRepeat(7, " + std::to_string(again) + ")\nVwScriptDemoResetCurrent()");
    ASSERT_EQ(g_scriptMgr->demoList.size(), 2u);
    for (int i = 0; i < 3; ++i)
        playFrame();
    EXPECT_TRUE(world->reports().empty()) << "nothing fired";

    g_gameData->flags->set(300, 1);
    // In this one frame the event fires, the demo starts and runs up to its Yield, so it is still
    // running afterwards.
    playFrame();
    EXPECT_EQ(g_scriptMgr->demoState, CScriptMgr::kDemoRunning);
    playFrame();
    EXPECT_EQ(g_scriptMgr->demoState, CScriptMgr::kDemoIdle);
    // Two reports mean that both halves of the demo ran, before and after the Yield.
    ASSERT_EQ(world->reports().size(), 2u);
    EXPECT_EQ(g_scriptMgr->demoList.size(), 1u) << "the demo without repeat is gone";
    EXPECT_EQ(g_eventMgr->findEvent(once), nullptr) << "and with it its record";

    g_gameData->flags->set(301, 1);
    playFrame();
    ASSERT_NE(g_eventMgr->findEvent(again), nullptr);
    // Read between the two halves of the demo: the record is armed again while the demo still
    // runs, not only once it has ended.
    EXPECT_EQ(g_eventMgr->findEvent(again)->state, kEventRearmed) << "taken, armed again";
    playFrame();
    EXPECT_EQ(world->reports().size(), 4u);
    EXPECT_EQ(g_scriptMgr->demoList.size(), 1u) << "a repeating demo stays";
}

TEST_F(ScriptDemoFunctions, ACalledDemoStartsAtOnceAndAMakeInsideItDoesNotStallIt)
{
    // Nothing sets this event up to fire, so demo 21 is made but stays waiting in the list.
    const i32 later = g_eventMgr->putEvent();
    world->addChunk("demo_0020", "function demo_0020()\nVwScriptDemoMake(21, " + std::to_string(later) +
                                     ")\nYield()\nTestReport(VwScriptDemoGetIsPlayingDemo())\nend\n");
    const std::vector<Report>& reports =
        world->run("VwScriptDemoCallDemo(20)\nTestReport(VwScriptDemoGetIsPlayingDemo())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(1)});
    ASSERT_NE(g_scriptMgr->getRunningDemo(), nullptr);
    EXPECT_EQ(g_scriptMgr->getRunningDemo()->number, 20);

    // Clears the caller's report, so that the count below covers the demo's own report alone.
    world->reports().clear();
    for (int i = 0; i < 4; ++i)
        playFrame();
    ASSERT_EQ(world->reports().size(), 1u) << "the called demo ran on past its make";
    // Reported after the Yield: making demo 21 changed the current demo, but the running one is
    // tracked apart from it.
    expectReport(world->reports()[0], {num(1)});
    EXPECT_EQ(g_scriptMgr->demoState, CScriptMgr::kDemoIdle);
    ASSERT_EQ(g_scriptMgr->demoList.size(), 1u);
    // Demo 20 has left the list at its end, and only the demo made inside it remains.
    EXPECT_EQ(g_scriptMgr->demoList.front()->number, 21);
}

TEST_F(ScriptDemoFunctions, DeletingADemoNothingElseHoldsDeletesItsEventAndLinkedCharacters)
{
    const i32 first = g_eventMgr->putEvent();
    const i32 second = g_eventMgr->putEvent();
    const i32 third = g_eventMgr->putEvent();
    auto linked = world->put(VW_CHARACTER_TYPE_ENEMY, 100);
    // A consumed event counts as called, so the answer is 1 while the record exists and falls to 0
    // once the demo's deletion has removed it.
    g_eventMgr->findEvent(first)->state = kEventConsumed;
    // The third demo is made last so that neither of the deleted ones is the last made. Number 99
    // matches no demo, and deleting it must leave the rest alone.
    const std::vector<Report>& reports = world->run(
        "VwScriptDemoMake(1, " + std::to_string(first) + ")\nVwScriptDemoResetCurrent()\n" +
        "VwScriptDemoMake(2, " + std::to_string(second) + ")\n" +
        "VwScriptDemoAddCharacterId(1, " + std::to_string(linked->id) + ", 0)\nVwScriptDemoResetCurrent()\n" +
        "VwScriptDemoMake(3, " + std::to_string(third) + ")\nVwScriptDemoResetCurrent()\n" +
        "TestReport(VwEventIsCalled(" + std::to_string(first) + "))\n" + "VwScriptDeleteDemo(1)\n" +
        "TestReport(VwEventIsCalled(" + std::to_string(first) + "))\n" +
        "VwScriptDeleteDemoAndLinkedCharacter(2)\nVwScriptDeleteDemoAndLinkedCharacter(99)");
    ASSERT_EQ(reports.size(), 2u);
    expectReport(reports[0], {num(1)});
    expectReport(reports[1], {num(0)});
    EXPECT_EQ(g_eventMgr->findEvent(second), nullptr);
    EXPECT_EQ(world->character(VW_CHARACTER_TYPE_ENEMY, linked->id), nullptr);
    ASSERT_EQ(g_scriptMgr->demoList.size(), 1u);
    EXPECT_NE(g_eventMgr->findEvent(third), nullptr) << "the last made demo lives on";
}

TEST_F(ScriptDemoFunctions, TheDiaryAndGuideRequestsTakeIntegers)
{
    struct Case {
        const char* call;
        i32 page;
        u8 guide;
    };
    for (const Case& c : {Case{"VwScriptOpenDiary(3)", 3, 0}, Case{"VwScriptOpenDiary(-1)", -1, 0},
                          Case{"VwScriptSetFakeItemGuide(1)", -1, 1}, Case{"VwScriptSetFakeItemGuide(0.5)", -1, 0}}) {
        SCOPED_TRACE(c.call);
        // The start values differ from what most cases expect, so an untouched request shows as
        // page -1.
        g_menuMgr->diaryPageRequest = -1;
        g_menuMgr->fakeItemGuide = 1;
        // The call runs on both sides of a reset to 0, so a final guide of 1 can only come from
        // the second call. The argument 0.5 is cut to the integer 0 and leaves the guide off.
        world->run(c.call + std::string("\nVwScriptSetFakeItemGuide(0)\n") + c.call);
        EXPECT_EQ(g_menuMgr->diaryPageRequest, c.page);
        EXPECT_EQ(g_menuMgr->fakeItemGuide, c.guide);
    }
}

} // namespace
