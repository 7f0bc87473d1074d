/*
 * Tests the script manager with a real script host and a test world. The fixture installs hooks
 * that hand out tracing modules, so constructing the manager leaves a record of how it registers
 * the script API. Further tests drive its object stacks, temporary variables and occupation flag.
 * The item tests add a small item table and a player, then follow the item wheel and the popup
 * queue through updateUi, with the world's wheelStep callback standing in for the wheel's own
 * behaviour.
 */
#include "framework/ScriptMgr/CScriptMgr.h"

#include "TestWorld.h"
#include "Core/File/CFileHandle.h"
#include "Core/Timer/VirtualVBlank.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptApiModule.h"
#include "framework/ScriptMgr/ScriptApiHooks.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using worldtest::TestWorld;

// Records what the manager does with the modules and the constants.
std::vector<std::string>* g_trace = nullptr;

// Gives the modules' table entries a valid function; these tests never run a script that would
// call it.
int noOp(lua_State*) { return 0; }

// Indexed by the numeric module id, so the order here must be that of ScriptApiModuleId. It is
// also the order in which the modules are expected to register.
const char* const kModuleNames[] = {"task", "character", "pad", "sound", "map", "math", "item", "gimmick",
    "event", "draw", "scriptdemo", "gamedata"};

class TracingModule : public CScriptApiModule {
public:
    explicit TracingModule(ScriptApiModuleId id) : m_name(kModuleNames[i32(id)])
    {
        g_trace->push_back(std::string("make ") + m_name);
    }
    ~TracingModule() override { g_trace->push_back(std::string("delete ") + m_name); }
    void registerFunctions() override
    {
        g_trace->push_back(std::string("register ") + m_name);
        // Registers one function under the module's own name, so the order of the host's function
        // list shows the order of registration.
        g_scriptHost->addFunction(g_scriptHost->functionList(), {m_name, &noOp});
    }

private:
    const char* m_name;
};

class ScriptMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_frameRate = 60;
        g_trace = &trace;
        g_scriptHost = new CScriptHost;
        // The hooks, the trace and the host must be in place before the manager is created,
        // because its constructor is what makes the modules and registers the constants.
        g_scriptApiHooks.makeModule = [](ScriptApiModuleId id) -> CScriptApiModule* { return new TracingModule(id); };
        g_scriptApiHooks.registerConstants = [] {
            g_trace->push_back("constants");
            // The list is emptied first, so after registration it holds just the entry with a null
            // name that is added next.
            g_scriptHost->constantList().clear();
            g_scriptHost->addFunction(g_scriptHost->constantList(), {nullptr, -1});
        };
        mgr = new CScriptMgr;
        g_scriptMgr = mgr;
    }
    void TearDown() override
    {
        g_scriptMgr = nullptr;
        // The manager goes before the host, and the hooks are put back to their defaults so that
        // no later test makes tracing modules.
        delete mgr;
        delete g_scriptHost;
        g_scriptHost = nullptr;
        g_scriptApiHooks = ScriptApiHooks();
        g_trace = nullptr;
    }

    std::vector<std::string> trace;
    CScriptMgr* mgr = nullptr;
};

TEST_F(ScriptMgrTest, RegistersEachModuleInOrderThenTheConstants)
{
    std::vector<std::string> expected;
    // A module is made, registered and deleted before the next one is made: 12 modules with 3
    // steps give 36 records, and the constants are the 37th.
    for (const char* name : kModuleNames)
        for (const char* step : {"make ", "register ", "delete "})
            expected.push_back(step + std::string(name));
    expected.push_back("constants");
    EXPECT_EQ(trace, expected);

    // The host's own seven come first, then the modules' entries in module order.
    const std::vector<ScriptFunctionEntry>& functions = g_scriptHost->functionList();
    ASSERT_EQ(functions.size(), 7u + 12u);
    EXPECT_STREQ(functions[0].name, "Wait");
    EXPECT_STREQ(functions[6].name, "Include");
    for (size_t i = 0; i < 12; ++i)
        EXPECT_STREQ(functions[7 + i].name, kModuleNames[i]);
    ASSERT_EQ(g_scriptHost->constantList().size(), 1u);
    EXPECT_EQ(g_scriptHost->constantList()[0].name, nullptr);
}

TEST_F(ScriptMgrTest, ObjectStacksReadTheirBackAndEmptyAsNothing)
{
    TestWorld world;
    auto a = world.addCharacter(VW_CHARACTER_TYPE_GIMMICK);
    auto b = world.addCharacter(VW_CHARACTER_TYPE_ENEMY);
    auto c = world.addCharacter(VW_CHARACTER_TYPE_ITEM);

    EXPECT_EQ(mgr->getCurrentObject().lock(), nullptr);
    mgr->popCurrentObject(); // an empty stack stays empty
    EXPECT_TRUE(mgr->currentObjects.empty());

    mgr->pushCurrentObject(a);
    mgr->pushCurrentObject(b);
    EXPECT_EQ(mgr->getCurrentObject().lock(), b);
    mgr->popCurrentObject();
    EXPECT_EQ(mgr->getCurrentObject().lock(), a);

    mgr->pushCurrentObject(b);
    // The stack holds a and b here; a reset drops both and leaves c alone.
    mgr->resetCurrentObject(c);
    EXPECT_EQ(mgr->currentObjects.size(), 1u);
    EXPECT_EQ(mgr->getCurrentObject().lock(), c);
    // The stack holds weakly: a character gone from the world reads as nothing.
    world.characters.clear();
    // The world and this variable hold the last strong references to c, so both must let go before
    // the weak entry expires.
    c.reset();
    EXPECT_EQ(mgr->getCurrentObject().lock(), nullptr);
    // The expired entry still takes a place on the stack. The first pop removes it, the second
    // meets an empty stack.
    mgr->popCurrentObject();
    mgr->popCurrentObject();
    EXPECT_TRUE(mgr->currentObjects.empty());

    EXPECT_EQ(mgr->getBootObject().lock(), nullptr);
    mgr->resetBootObject(a);
    // Unlike a push, a second reset replaces the first, so the size stays 1.
    mgr->resetBootObject(b);
    EXPECT_EQ(mgr->bootObjects.size(), 1u);
    EXPECT_EQ(mgr->getBootObject().lock(), b);
}

TEST_F(ScriptMgrTest, TemporaryVariablesSetReadAndReset)
{
    EXPECT_EQ(mgr->getTempVariable(4), CScriptMgr::kInvalidTempVariable);
    mgr->setTempVariable(4, 10);
    mgr->setTempVariable(4, 11);
    // A negative index is a valid key, and a stored 0 must stay distinct from a variable that was
    // never set.
    mgr->setTempVariable(-2, 0);
    EXPECT_EQ(mgr->getTempVariable(4), 11);
    EXPECT_EQ(mgr->getTempVariable(-2), 0);
    mgr->clearTempVariables();
    EXPECT_EQ(mgr->getTempVariable(4), -99999999);
    EXPECT_EQ(mgr->getTempVariable(-2), -99999999);
}

TEST_F(ScriptMgrTest, OccupationLastsOnlyWhileItsOccupierLives)
{
    TestWorld world;
    EXPECT_FALSE(mgr->isOccupied());

    // Set without a current object: no occupier was ever named; the flag holds.
    mgr->setOccupied(true);
    EXPECT_TRUE(mgr->isOccupied());

    auto gimmick = world.addCharacter(VW_CHARACTER_TYPE_GIMMICK);
    mgr->setOccupation(gimmick);
    EXPECT_TRUE(mgr->isOccupied());
    EXPECT_EQ(mgr->getOccupation().lock(), gimmick);

    // The occupier leaves the world: nobody is left to clear the flag.
    world.characters.clear();
    gimmick.reset();
    EXPECT_FALSE(mgr->isOccupied());

    auto other = world.addCharacter(VW_CHARACTER_TYPE_GIMMICK);
    mgr->setOccupation(other);
    EXPECT_TRUE(mgr->isOccupied());
    // Clearing takes both the flag and the occupier; an empty reference names nobody.
    mgr->setOccupied(false);
    mgr->setOccupation({});
    EXPECT_FALSE(mgr->isOccupied());
}

// An item table of three items, so popups carry record indices.
class ItemTableFixture : public ScriptMgrTest {
protected:
    void SetUp() override
    {
        ScriptMgrTest::SetUp();
        // The rows are numbered in the order given: 1001 is row 0, 3002 is row 1 and 4000 is row
        // 2.
        bytes = tools::writeTable(32, {{1001, {}}, {3002, {}}, {4000, {}}});
        table.onLoaded(bytes.data(), u32(bytes.size()), "ItemDataBase.dat", nullptr);
        table.loaded = 1;
        world.table = &table;
        player = world.addMainPlayer(300.0f, 200.0f, 16.0f, 40.0f);
    }

    std::vector<u8> bytes;
    CPlayerDataBase table;
    TestWorld world;
    std::shared_ptr<CCharacter> player;
};

TEST_F(ItemTableFixture, ItemGainPopupsCarryTheirRecordAndShowOneAfterAnother)
{
    std::vector<i32> stepped;
    world.wheelStep = [&](CItemWheel& w) {
        // The three popups have counts 1, 2 and 3, so the recorded count tells which popup was
        // stepped. Each finishes on its second step.
        stepped.push_back(w.count);
        if (++w.frame == 2)
            w.state = CItemWheel::kFinished;
    };
    mgr->addItemGain(4000, 1);
    mgr->addItemGain(1001, 2);
    mgr->addItemGain(777, 3); // not in the table
    ASSERT_EQ(mgr->itemGains.size(), 3u);

    const CItemWheel& first = mgr->itemGains.front();
    EXPECT_EQ(first.state, CItemWheel::kGainPopup);
    // The popup is placed from the player's values in SetUp: 300 - 16 = 284 and 200 - 40 = 160.
    EXPECT_FLOAT_EQ(first.position.x, 284.0f);
    EXPECT_FLOAT_EQ(first.position.y, 160.0f);
    EXPECT_FLOAT_EQ(first.position.z, 0.0f);
    EXPECT_FLOAT_EQ(first.offset.y, -80.0f);
    EXPECT_EQ(first.alpha, 255);
    std::vector<i32> rows;
    for (const CItemWheel& p : mgr->itemGains)
        rows.push_back(p.itemIndex);
    // Items 4000 and 1001 give rows 2 and 0. An item that is not in the table is still queued,
    // with row -1.
    EXPECT_EQ(rows, (std::vector<i32>{2, 0, -1}));

    // Only the front popup moves; each goes when it has finished.
    for (int frame = 0; frame < 8; ++frame)
        mgr->updateUi();
    EXPECT_EQ(stepped, (std::vector<i32>{1, 1, 2, 2, 3, 3}));
    EXPECT_TRUE(mgr->itemGains.empty());
}

TEST_F(ItemTableFixture, ALossIsShownOncePerItem)
{
    struct Case {
        i32 item;
        i32 count;
        bool added;
    };
    // A popup of item 3002 is queued; losses of an item already shown add nothing.
    mgr->addItemGain(3002, 1);
    // The cases share one queue, so their order matters. A count of zero or less is a loss: the
    // first one for 1001 is added, the second finds 1001 already shown. A gain, such as 3002 with
    // count 2, is added even when its item is queued. With 777 queued, the zero count of 778 adds
    // nothing.
    const Case cases[] = {{3002, 0, false}, {3002, -1, false}, {3002, 2, true}, {1001, -1, true}, {1001, -1, false},
        {777, -1, true}, {778, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " x " << c.count);
        const size_t before = mgr->itemGains.size();
        mgr->addItemGain(c.item, c.count);
        EXPECT_EQ(mgr->itemGains.size(), before + (c.added ? 1 : 0));
    }
}

TEST_F(ItemTableFixture, NoPlayerNoUi)
{
    // Without a main player both calls return without creating anything, as there is no position
    // to open the wheel or a popup at.
    world.mainPlayer.reset();
    mgr->openItemWheel();
    mgr->addItemGain(1001, 1);
    EXPECT_EQ(mgr->itemWheel, nullptr);
    EXPECT_TRUE(mgr->itemGains.empty());
}

TEST_F(ItemTableFixture, TheWheelOpensOnceAboveThePlayerAndGoesWhenFinished)
{
    int steps = 0;
    world.wheelStep = [&](CItemWheel& w) {
        ++steps;
        if (w.state == CItemWheel::kClosing)
            w.state = CItemWheel::kFinished;
    };
    mgr->openItemWheel();
    ASSERT_NE(mgr->itemWheel, nullptr);
    CItemWheel* wheel = mgr->itemWheel.get();
    EXPECT_FLOAT_EQ(wheel->position.x, 284.0f);
    EXPECT_FLOAT_EQ(wheel->position.y, 160.0f);
    EXPECT_EQ(wheel->state, CItemWheel::kBuilt);
    // Opening while a wheel exists keeps the same object instead of starting over.
    mgr->openItemWheel();
    EXPECT_EQ(mgr->itemWheel.get(), wheel);

    mgr->updateUi();
    EXPECT_EQ(mgr->itemWheel.get(), wheel);
    wheel->state = CItemWheel::kClosing;
    // The step turns closing into finished, and the same update then destroys the wheel, so the
    // raw pointer must not be used after this call.
    mgr->updateUi();
    EXPECT_EQ(mgr->itemWheel, nullptr);
    EXPECT_EQ(steps, 2);
}

TEST_F(ItemTableFixture, ThePlayersDeathDropsTheWheelAndThePopups)
{
    int steps = 0;
    world.wheelStep = [&](CItemWheel&) { ++steps; };
    mgr->openItemWheel();
    mgr->addItemGain(1001, 1);
    mgr->addItemGain(4000, 1);
    // The update looks at the player's state before it steps anything, which is why the step count
    // stays 0.
    player->view.state = VW_CHARACTER_STATE_DEATH;
    mgr->updateUi();
    EXPECT_EQ(mgr->itemWheel, nullptr);
    EXPECT_TRUE(mgr->itemGains.empty());
    EXPECT_EQ(steps, 0);
}

} // namespace
