/*
 * Runs short Lua chunks through the VwEvent functions and then reads the records they leave in the
 * event manager. Values a chunk hands to TestReport come back as Report rows, while the record
 * itself is fetched by its id with findEvent, so a row can check both what the script sees and
 * what was stored. Where a test needs a state that only play would bring about, it writes that
 * state into the record directly. Each test builds its own ScriptApiWorld.
 */
#include "ScriptApiRows.h"

#include "Graphics/CGraFrameArena.h"
#include "world/Event/CEventMgr.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

std::string id(i32 event) { return std::to_string(event); }

TEST(EventFunctions, TheTypeArmsTheRecordAndAVoluntaryTypeStaysVoluntary)
{
    ScriptApiWorld world;
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100);
    // Type 2 makes the record voluntary and type 0 after it changes only the type, so the checks
    // want both kEventRegionAnyActor and voluntary 1. The chunk runs as a character because the
    // target key -1 needs a current object to name.
    const std::vector<Report>& reports = world.runAsCharacter(
        "local e = VwEventPut()\n"
        "local f = VwEventPut()\n"
        "TestReport(e, f, VwEventIsCalled(e))\n"
        "VwEventSetDecigionType(e, 2)\n"
        "VwEventSetDecigionType(e, 0)\n"
        "VwEventSetDecigionCheckPosition(e, 10.7, 20.2)\n"
        "VwEventSetDecigionCheckRadius(e, 2.5)\n"
        "VwEventSetDecigionFlag(e, 321)\n"
        "VwEventSetDecigionTargetCharacter(e, -1, 5)\n"
        "VwEventSetDecigionTargetCharacter(f, 1, " +
        std::to_string(enemy->id) + ")\n");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0), num(1), num(0)});
    const std::shared_ptr<CEventDecision> e = g_eventMgr->findEvent(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->type, kEventRegionAnyActor);
    EXPECT_EQ(e->state, kEventArmed);
    EXPECT_EQ(e->voluntary, 1);
    // The position loses its fractions, 10.7 and 20.2 becoming 10 and 20, while the radius keeps
    // its 2.5.
    EXPECT_EQ(e->checkPosition.x, 10.0f);
    EXPECT_EQ(e->checkPosition.y, 20.0f);
    EXPECT_EQ(e->radius, 2.5f);
    EXPECT_EQ(e->flagOrItem, 321);
    EXPECT_EQ(e->target.lock(), world.rowCharacter) << "-1 names the current object";
    EXPECT_EQ(g_eventMgr->findEvent(1)->target.lock(), enemy);

    // A key naming nothing leaves no target; a fired record's type re-arms it.
    e->state = kEventFired;
    world.run("VwEventSetDecigionTargetCharacter(0, 1, 999)\nVwEventSetDecigionType(0, 3)");
    EXPECT_EQ(e->target.lock(), nullptr);
    EXPECT_EQ(e->state, kEventArmed);
    EXPECT_EQ(e->voluntary, 1);
}

TEST(EventFunctions, ConfirmTakesOnlyACallResetOnlyAConfirmationIsCalledSeesAllThree)
{
    struct Case {
        i32 state;
        u8 repeat;
        double confirmed;
        i32 afterConfirm;
        i32 afterReset; // Reset on the state before the confirm
        double called;
    };
    // A fired record confirms with 1 and moves on to consumed, or to rearmed if it repeats; in the
    // other states the confirmation returns 0 and changes nothing. Reset moves only a consumed
    // record, back to armed.
    const Case cases[] = {
        {kEventInactive, 0, 0, kEventInactive, kEventInactive, 0},
        {kEventArmed, 0, 0, kEventArmed, kEventArmed, 0},
        {kEventFired, 0, 1, kEventConsumed, kEventFired, 1},
        {kEventFired, 1, 1, kEventRearmed, kEventFired, 1},
        {kEventConsumed, 0, 0, kEventConsumed, kEventArmed, 1},
        {kEventRearmed, 1, 0, kEventRearmed, kEventRearmed, 1},
    };
    ScriptApiWorld world;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " repeat " << int(c.repeat));
        const i32 event = g_eventMgr->putEvent();
        const std::shared_ptr<CEventDecision> e = g_eventMgr->findEvent(event);
        e->state = c.state;
        e->repeat = c.repeat;
        world.run("VwEventReset(" + id(event) + ")");
        EXPECT_EQ(e->state, c.afterReset);
        // The reset above may have moved the record, as it does from consumed to armed, so the
        // state is put back before the confirmation is tried.
        e->state = c.state;
        const std::vector<Report>& reports =
            world.run("TestReport(VwEventIsCalled(" + id(event) + "), VwEventConfirm(" + id(event) + "))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.called), num(c.confirmed)});
        EXPECT_EQ(e->state, c.afterConfirm);
    }

    // A deleted id names nothing.
    const i32 event = g_eventMgr->putEvent();
    // A live fired record would report 1 and 1, so the two zeros below can only come from the
    // deletion.
    g_eventMgr->findEvent(event)->state = kEventFired;
    const std::vector<Report>& reports = world.run("VwEventDelete(" + id(event) + ")\nTestReport(VwEventIsCalled(" +
                                                   id(event) + "), VwEventConfirm(" + id(event) + "))");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0), num(0)});
    EXPECT_EQ(g_eventMgr->findEvent(event), nullptr);
}

TEST(EventFunctions, TwoRegionCallsMakeOneOutlineThatFiresForAPlayerInside)
{
    ScriptApiWorld world;
    auto player = world.putMainPlayer();
    player->x = 150;
    player->y = 20;
    // Calls append to the outline: 4 points, none for the counts 0 and -3, then 3 more make the 7
    // expected below. The last three lie on one line and enclose nothing, so only the square from
    // 0 to 100 can catch the player.
    world.run("local e = VwEventPut()\n"
              "VwEventSetDecigionType(e, 0)\n"
              "VwEventSetDecigionRegion(e, 4, 0, 0, 100, 0, 100, 100, 0, 100)\n"
              "VwEventSetDecigionRegion(e, 0, 1, 1)\n"
              "VwEventSetDecigionRegion(e, -3, 1, 1)\n"
              "VwEventSetDecigionRegion(e, 3, 0, 0, 200, 0)\n"); // the third point's missing coordinates read 0
    const std::shared_ptr<CEventDecision> e = g_eventMgr->findEvent(0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->region.size(), 7u);
    EXPECT_EQ(e->region[5].x, 200.0f);
    EXPECT_EQ(e->region[6].x, 0.0f);
    EXPECT_EQ(e->region[6].y, 0.0f);
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventArmed) << "outside the square";
    player->x = 50;
    g_eventMgr->update();
    EXPECT_EQ(e->state, kEventFired);
}

TEST(EventFunctions, ARegionThatDoesNotFitTheFramesScratchAddsNothingAndLeavesItToTheDraws)
{
    ScriptApiWorld world;
    // 357913942 points are 4294967304 bytes: 8 once wrapped to 32 bits.
    for (const char* count : {"2147483647", "357913942", "1e12"}) {
        SCOPED_TRACE(count);
        const u32 used = g_graFrameArena->indexUsed;
        world.run(std::string("local e = VwEventPut()\nVwEventSetDecigionRegion(e, ") + count + ", 1, 2, 3, 4, 5, 6)");
        // The event made last has the id just below nextId.
        const std::shared_ptr<CEventDecision> e = g_eventMgr->findEvent(g_eventMgr->nextId - 1);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->region.empty());
        EXPECT_EQ(g_graFrameArena->indexUsed, used);
        EXPECT_NE(g_graFrameArena->allocIndex(64, 32), nullptr) << "the frame's index memory still serves";
    }
    // What fits is gathered there and still leaves room.
    world.run("local e = VwEventPut()\nVwEventSetDecigionRegion(e, 1000, 1, 2)");
    // One coordinate pair is given for 1000 points: the count alone decides how many are added.
    EXPECT_EQ(g_eventMgr->findEvent(g_eventMgr->nextId - 1)->region.size(), 1000u);
    EXPECT_NE(g_graFrameArena->allocIndex(64, 32), nullptr);
}

} // namespace
