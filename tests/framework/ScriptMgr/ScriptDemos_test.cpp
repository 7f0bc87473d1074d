/*
 * Runs small Lua demos through the script manager, with a real script host and a test world that
 * holds the event records. Demos are either listed with an event, whose fired state starts them,
 * or called directly by number. The scripts call C functions that record marks and make, pop or
 * call demos, so the list of marks shows which script ran and in what order. The fixture's frame
 * function performs the start, update and end steps that move the manager from idle to running,
 * ended and back to idle.
 */
#include "framework/ScriptMgr/CScriptDemo.h"
#include "framework/ScriptMgr/CScriptMgr.h"

#include "TestWorld.h"
#include "Core/Timer/VirtualVBlank.h"
#include "framework/Script/CScriptHost.h"
#include "writers/ScriptBundleWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using worldtest::TestWorld;

// The Lua callbacks are plain functions without access to the fixture, so they reach the current
// test's marks and world through these pointers.
std::vector<int>* g_marks = nullptr;
TestWorld* g_world = nullptr;

int argInt(lua_State* L, int i) { return int(lua_tointeger(L, i)); }

// Stand-ins for the cut-scene script functions the demos below call.
int Mark(lua_State* L)
{
    g_marks->push_back(argInt(L, 1));
    return 0;
}

int MakeDemo(lua_State* L)
{
    // The second argument is an event id. When the world has no such event, no demo is made and
    // nothing is pushed.
    auto it = g_world->events.find(argInt(L, 2));
    if (it != g_world->events.end())
        g_scriptMgr->pushDemo(g_scriptMgr->makeDemo(argInt(L, 1), it->second));
    return 0;
}

int ResetDemo(lua_State*)
{
    g_scriptMgr->popDemo();
    return 0;
}

int CallDemo(lua_State* L)
{
    g_scriptMgr->callDemo(argInt(L, 1));
    return 0;
}

// Each function has the name of its chunk. A Yield ends the script's work for that update, so a
// mark after it appears in a later frame than the mark before it.
const std::vector<tools::ScriptSource> kDemos = {
    {"demo_0007", "function demo_0007() Mark(7) end"},
    {"demo_12345", "function demo_12345() Mark(12345) end"},
    {"demo_0010", "function demo_0010() Mark(10) Yield() Mark(10) end"},
    {"demo_0011", "function demo_0011() Mark(11) end"},
    {"demo_0020", "function demo_0020() Mark(20) end"},
    {"demo_0030", "function demo_0030() Mark(30) CallDemo(31) Yield() Mark(30) end"},
    {"demo_0031", "function demo_0031() Mark(31) Yield() Mark(31) end"},
    // Makes a demo while running, and pops it again only a frame later.
    {"demo_0040", "function demo_0040() Mark(40) MakeDemo(41, 0) Yield() Mark(40) ResetDemo() Yield() Mark(40) end"},
    // Pops without having made anything.
    {"demo_0042", "function demo_0042() ResetDemo() Yield() Mark(42) end"},
    // Makes a demo and ends without popping it.
    {"demo_0043", "function demo_0043() MakeDemo(44, 0) Mark(43) end"},
};

class ScriptDemoTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_frameRate = 60;
        // Scripts started by a test use these pointers, so they must be set before any demo runs
        // and stay valid until TearDown.
        g_marks = &marks;
        g_world = &world;
        g_scriptHost = new CScriptHost;
        g_scriptMgr = new CScriptMgr;
        for (const ScriptFunctionEntry& entry : {ScriptFunctionEntry{"Mark", &Mark}, {"MakeDemo", &MakeDemo},
                 {"ResetDemo", &ResetDemo}, {"CallDemo", &CallDemo}})
            g_scriptHost->addFunction(g_scriptHost->functionList(), entry);
        const std::vector<std::uint8_t> bundle = tools::buildScriptBundle(kDemos);
        ASSERT_TRUE(g_scriptHost->installBundle(bundle.data(), u32(bundle.size())));
        mgr = g_scriptMgr;
    }
    void TearDown() override
    {
        // The manager holds the demos and their script contexts, so it goes before the host that
        // created them.
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
        delete g_scriptHost;
        g_scriptHost = nullptr;
        g_marks = nullptr;
        g_world = nullptr;
    }

    // The in-game scene's demo steps of one frame.
    void frame()
    {
        // The state is read again before each step, so one frame can start, run and end a demo
        // that never yields. A running demo or a live occupation keeps new ones from starting.
        if (mgr->demoState != CScriptMgr::kDemoRunning && !mgr->isOccupied())
            mgr->tryStartDemo();
        if (mgr->demoState == CScriptMgr::kDemoRunning)
            mgr->updateDemo();
        if (mgr->demoState == CScriptMgr::kDemoEnded)
            mgr->endDemo();
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    std::vector<int> marks;
    TestWorld world;
    CScriptMgr* mgr = nullptr;
};

TEST_F(ScriptDemoTest, FiredDemosRunOneAtATimeInListOrder)
{
    auto e10 = world.addEvent(kEventArmed);
    auto e11 = world.addEvent(kEventArmed);
    // The ids are kept because the local references are dropped below; after that the events are
    // reached through the world's map.
    const i32 id10 = e10->id, id11 = e11->id;
    mgr->makeDemo(10, e10);
    mgr->makeDemo(11, e11);
    e10.reset();
    e11.reset();
    frames(2);
    EXPECT_TRUE(marks.empty()); // nothing fired yet
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);

    // The events fire in the order 11, 10, yet demo 10 runs first, because the order of making the
    // demos decides.
    world.events[id11]->state = kEventFired;
    world.events[id10]->state = kEventFired;
    // Starts demo 10 and runs it up to its Yield. Taking the trigger marks its event consumed at
    // once, before the script has ended.
    frame();
    EXPECT_EQ(marks, (std::vector<int>{10}));
    EXPECT_EQ(world.events[id10]->state, kEventConsumed);
    EXPECT_EQ(world.events[id11]->state, kEventFired); // waits its turn
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoRunning);

    frame(); // demo 10 returns and ends; nothing holds it any more
    EXPECT_EQ(marks, (std::vector<int>{10, 10}));
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
    EXPECT_EQ(mgr->findDemo(10), nullptr);
    EXPECT_EQ(world.events.count(id10), 0u);
    EXPECT_EQ(world.autoDirectionClears, 1);
    EXPECT_EQ(world.bootingClears, 1);

    // Demo 11 has no Yield, so this single frame starts and ends it. Neither demo repeats, so the
    // list is empty afterwards.
    frame();
    EXPECT_EQ(marks, (std::vector<int>{10, 10, 11}));
    EXPECT_EQ(mgr->demoList.size(), 0u);
    // The last made demo keeps its event record until another demo is made.
    EXPECT_EQ(world.events.count(id11), 1u);
    // Making demo 12 releases the manager's hold on demo 11, and the end of a demo object removes
    // its event record.
    mgr->makeDemo(12, {});
    EXPECT_EQ(world.events.count(id11), 0u);
}

TEST_F(ScriptDemoTest, ARepeatingDemoStaysListedAndRunsWheneverItsEventFires)
{
    auto event = world.addEvent(kEventFired);
    CScriptMgr::DemoRef demo = mgr->makeDemo(20, event);
    // The flag is copied to the event. The event is already fired and stays so, which lets the
    // next frame start the demo.
    demo->setRepeatFlag(1);
    EXPECT_EQ(event->repeat, 1);
    frame();
    EXPECT_EQ(marks, (std::vector<int>{20}));
    // With the repeat flag set, taking the trigger leaves the event re-armed instead of consumed,
    // and the demo keeps its place in the list.
    EXPECT_EQ(event->state, kEventRearmed);
    EXPECT_EQ(mgr->findDemo(20), demo);
    frames(3);
    EXPECT_EQ(marks.size(), 1u); // re-armed is not fired

    event->state = kEventFired;
    frame();
    EXPECT_EQ(marks, (std::vector<int>{20, 20}));
    EXPECT_EQ(mgr->demoList.size(), 1u);
}

TEST_F(ScriptDemoTest, NamesPadToFourDigits)
{
    struct Case {
        i32 number;
        const char* name;
    };
    // Four digits is a minimum width: 7 is filled up with zeros, while 12345 keeps all five
    // digits.
    for (const Case& c : {Case{7, "demo_0007"}, {12345, "demo_12345"}, {0, "demo_0000"}}) {
        char name[32];
        CScriptDemo::formatName(c.number, name);
        EXPECT_STREQ(name, c.name);
    }
    // Running the demos as well shows that the formatted name matches the chunk the host looks up.
    mgr->callDemo(7);
    frame();
    mgr->callDemo(12345);
    frame();
    EXPECT_EQ(marks, (std::vector<int>{7, 12345}));
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
}

TEST_F(ScriptDemoTest, ADemoWithoutItsChunkEndsInItsFirstUpdate)
{
    // The call succeeds in making the demo current even though no chunk demo_0099 exists; the lack
    // shows in the first update, which ends it.
    mgr->callDemo(99);
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoRunning);
    mgr->updateDemo();
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoEnded);
    mgr->endDemo();
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
    EXPECT_EQ(mgr->demoStackDepth(), 0u);

    // Number -1 never starts.
    auto demo = std::make_shared<CScriptDemo>();
    demo->set(-1, {});
    demo->start();
    // Starting leaves the state as it was and creates no script context.
    EXPECT_EQ(demo->state, CScriptDemo::kSet);
    EXPECT_EQ(demo->context, nullptr);
}

TEST_F(ScriptDemoTest, ACalledDemoRunsOnTopOfItsCaller)
{
    mgr->callDemo(30);
    frames(5);
    // Demo 30 marks once and calls 31, which then runs both of its parts. Demo 30 continues after
    // its Yield only when 31 has ended.
    EXPECT_EQ(marks, (std::vector<int>{30, 31, 31, 30}));
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
    EXPECT_EQ(mgr->demoStackDepth(), 0u);
}

TEST_F(ScriptDemoTest, ADemoMadeWhileAnotherRunsNeitherStallsNorReplacesIt)
{
    // The scripts make their demos with event id 0, so the map must hold this event first. It is
    // armed, not fired, so demo 41 never starts by itself.
    auto trigger = world.addEvent(kEventArmed);
    mgr->callDemo(40);
    frame();
    // The made demo is current for the script calls that follow...
    ASSERT_NE(mgr->getCurrentDemo(), nullptr);
    EXPECT_EQ(mgr->getCurrentDemo()->number, 41);
    // ...while the running one goes on.
    EXPECT_EQ(mgr->getRunningDemo()->number, 40);
    // The second frame marks 40 again and pops demo 41, the third marks 40 and ends the demo, and
    // the fourth finds nothing to do.
    frames(3);
    EXPECT_EQ(marks, (std::vector<int>{40, 40, 40}));
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
    EXPECT_EQ(mgr->demoStackDepth(), 0u);
    // With an empty stack, the current demo falls back to the one made last.
    EXPECT_EQ(mgr->getCurrentDemo(), mgr->findDemo(41)); // the last made one

    // A pop with nothing made leaves the running demo alone.
    marks.clear();
    // The stray pop happens before the Yield, so the mark after it proves that the demo was not
    // removed by its own call.
    mgr->callDemo(42);
    frames(3);
    EXPECT_EQ(marks, (std::vector<int>{42}));
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);

    // A demo that ends with its made demo still pushed: the manager is idle
    // again, and the made demo stays current until popped.
    marks.clear();
    mgr->callDemo(43);
    frames(2);
    EXPECT_EQ(marks, (std::vector<int>{43}));
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
    EXPECT_EQ(mgr->getCurrentDemo()->number, 44);
    mgr->popDemo();
    EXPECT_EQ(mgr->demoStackDepth(), 0u);
}

TEST_F(ScriptDemoTest, NoDemoStartsWhileThePlayerIsDead)
{
    auto player = world.addMainPlayer(0, 0, 0, 0);
    auto event = world.addEvent(kEventFired);
    mgr->makeDemo(10, event);
    player->view.state = VW_CHARACTER_STATE_DEATH;
    // The return value is true whether or not a demo starts, so the manager's state is what tells
    // the two cases apart.
    EXPECT_TRUE(mgr->tryStartDemo());
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoIdle);
    // The trigger is not used up while the player is dead, so the same event can still start the
    // demo later.
    EXPECT_EQ(event->state, kEventFired);
    player->view.state = VW_CHARACTER_STATE_ACTIVE;
    EXPECT_TRUE(mgr->tryStartDemo());
    EXPECT_EQ(mgr->demoState, CScriptMgr::kDemoRunning);
}

TEST_F(ScriptDemoTest, TriggersAndTheRepeatFlagMoveTheEventState)
{
    struct Case {
        i32 state;
        u8 repeat;
        bool taken;
        i32 after;
    };
    // Only a fired event is taken. The repeat flag then decides the next state: 0 gives consumed,
    // 1 gives re-armed. Any other state stays unchanged, whatever the flag.
    for (const Case& c : {Case{kEventFired, 0, true, kEventConsumed}, {kEventFired, 1, true, kEventRearmed},
             {kEventArmed, 0, false, kEventArmed}, {kEventConsumed, 0, false, kEventConsumed},
             {kEventRearmed, 1, false, kEventRearmed}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " repeat " << int(c.repeat));
        auto event = world.addEvent(c.state);
        event->repeat = c.repeat;
        CScriptDemo demo;
        demo.set(1, event);
        EXPECT_EQ(demo.takeTrigger(), c.taken);
        EXPECT_EQ(event->state, c.after);
    }
    // A record gone from the event map cannot trigger.
    CScriptDemo orphan;
    orphan.set(1, world.addEvent(kEventFired));
    world.events.clear();
    EXPECT_FALSE(orphan.takeTrigger());

    struct Toggle {
        i32 state;
        u8 flag;
        i32 after;
    };
    // Changing the flag moves an event between consumed and re-armed. Fired and armed events keep
    // their state and just store the new flag.
    for (const Toggle& t : {Toggle{kEventConsumed, 1, kEventRearmed}, {kEventRearmed, 0, kEventConsumed},
             {kEventFired, 1, kEventFired}, {kEventArmed, 0, kEventArmed}}) {
        auto event = world.addEvent(t.state);
        CScriptDemo demo;
        demo.set(1, event);
        demo.setRepeatFlag(t.flag);
        EXPECT_EQ(event->state, t.after);
        EXPECT_EQ(event->repeat, t.flag);
        EXPECT_EQ(demo.repeat, t.flag);
    }
}

TEST_F(ScriptDemoTest, RepeatResetReArmsOnlyTheFixedDemos)
{
    auto fixed = world.addEvent(kEventConsumed);
    auto other = world.addEvent(kEventConsumed);
    auto fixedDemo = mgr->makeDemo(9530, fixed);
    auto otherDemo = mgr->makeDemo(9531, other);
    mgr->repeatResetDemos();
    // Demo 9530 gets the repeat flag, which turns its consumed event into a re-armed one; 9531,
    // made the same way, keeps both its flag and its state.
    EXPECT_EQ(fixedDemo->repeat, 1);
    EXPECT_EQ(fixed->repeat, 1);
    EXPECT_EQ(fixed->state, kEventRearmed);
    EXPECT_EQ(otherDemo->repeat, 0);
    EXPECT_EQ(other->state, kEventConsumed);
}

TEST_F(ScriptDemoTest, LinkedCharactersAndVariables)
{
    auto first = world.addCharacter(VW_CHARACTER_TYPE_DEMO, CHARACTER_STATE_INIT);
    auto second = world.addCharacter(VW_CHARACTER_TYPE_DEMO);
    auto event = world.addEvent(kEventArmed);
    const i32 eventId = event->id;
    {
        auto demo = std::make_shared<CScriptDemo>();
        demo->set(5, event);
        // Dropped so that the demo's end, at the close of this block, is what decides whether the
        // record stays in the map.
        event.reset();
        EXPECT_TRUE(demo->isCharacterActive()); // nothing linked
        demo->addCharacterId(1, first);
        demo->addCharacterId(1, second); // the key keeps its first character
        EXPECT_EQ(demo->getCharacterId(1), first);
        EXPECT_EQ(demo->getCharacterId(2), nullptr);
        // One linked character still in its initial state is enough to make the answer false,
        // while a demo with no links counts as active.
        EXPECT_FALSE(demo->isCharacterActive()); // still initialising
        first->view.state = VW_CHARACTER_STATE_ACTIVE;
        EXPECT_TRUE(demo->isCharacterActive());
        demo->variables[3] = 9;
        EXPECT_EQ(demo->getVariable(3), 9);
        // An unset variable reads as -1, unlike the manager's temporary variables, which have
        // their own invalid value.
        EXPECT_EQ(demo->getVariable(4), -1);
    }
    // Destroyed: its characters stay in the world, its event record goes.
    EXPECT_TRUE(world.holds(first));
    EXPECT_EQ(world.events.count(eventId), 0u);

    // Removal takes the linked characters out of the world, but not one that
    // has since taken the kind and id of a linked character already gone.
    auto third = world.addCharacter(VW_CHARACTER_TYPE_DEMO);
    CScriptDemo demo;
    demo.addCharacterId(1, first);
    demo.addCharacterId(2, second);
    demo.addCharacterId(3, third);
    auto successor = std::make_shared<CCharacter>(*third);
    // The copy has the same kind and id as third and takes its slot in the map. Removal must
    // therefore compare the object itself; going by the key alone would delete the successor.
    world.characters[{third->view.type, third->view.id}] = successor;
    demo.deleteLinkedCharacters();
    EXPECT_FALSE(world.holds(first));
    EXPECT_FALSE(world.holds(second));
    EXPECT_TRUE(world.holds(successor));
    EXPECT_TRUE(demo.characters.empty());
}

} // namespace
