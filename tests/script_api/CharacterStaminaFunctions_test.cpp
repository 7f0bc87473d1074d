/*
 * Runs script calls on a small world and checks both the values they report and the fields they
 * leave on the C++ objects. Every test starts with an enemy at (300, 300) as the script manager's
 * current object, the one that calls without a character argument act on. Stamina, flags, events
 * and trophy counts live in global managers instead, so the tests arrange those directly and some
 * then take the current object away to show which calls depend on it. A test that removes or
 * switches the current object has to set it again before a later check that needs it.
 */
#include "ScriptApiRows.h"

#include "framework/GameData/CGameData.h"
#include "world/Event/CEventMgr.h"

#include <gtest/gtest.h>

#include <string>

using namespace scriptapitest;

namespace {

using Ref = std::shared_ptr<CCharacter>;

// The world member is constructed before SetUp runs, so SetUp can already put characters into it.
// As self is declared after the world, it is released before the world is torn down.
class CharacterStamina : public ::testing::Test {
protected:
    void SetUp() override
    {
        self = at(VW_CHARACTER_TYPE_ENEMY, 100, 300, 300);
        g_scriptMgr->resetCurrentObject(self);
    }
    // Positions are written after the put, so a test that measures distance depends on the
    // coordinates given here and not on where the world places a new character.
    Ref at(CharacterType type, i32 number, f32 x, f32 y)
    {
        Ref c = world.put(type, number, CHARACTER_STATE_NONE);
        c->x = x;
        c->y = y;
        return c;
    }
    // The calls become the arguments of a single TestReport. Lua cuts a call to one value unless
    // it is the last argument, so a function that returns two, such as the target position, has to
    // end the list to be checked in full.
    void expect(const std::string& lua, const std::vector<Expected>& expected)
    {
        SCOPED_TRACE(lua);
        expectOneReport(world, "TestReport(" + lua + ")", expected);
    }

    ScriptApiWorld world;
    Ref self;
};

// A second set of key 5 neither replaces the 10 nor adds an entry, and a key that was never set
// reads -1.
TEST_F(CharacterStamina, TheFirstEventIdOfAKeyStays)
{
    world.run("VwCharacterSetEventId(5, 10)\nVwCharacterSetEventId(5, 20)");
    expect("VwCharacterGetEventId(5), VwCharacterGetEventId(6)", {num(10), num(-1)});
    EXPECT_EQ(self->eventIds.size(), 1u);
}

TEST_F(CharacterStamina, TheVoluntaryCheckTestsTheRecordsWithTheCurrentObjectOnly)
{
    const i32 id = g_eventMgr->putEvent();
    const std::shared_ptr<CEventDecision> event = g_eventMgr->findEvent(id);
    ASSERT_TRUE(event);
    event->type = kEventFlag;
    event->flagOrItem = 100;
    event->voluntary = 1;
    event->state = kEventArmed;
    // Flag 100 has not been set yet, so the armed event does not meet its condition and no id
    // comes back.
    expect("VwCharacterVoluntaryEventCheck()", {num(-1)});
    g_gameData->flags->set(100, 1);
    // The flag is already set by now, so the missing current object is the one thing that can
    // still hold the event back.
    world.removeCurrentObject();
    expect("VwCharacterVoluntaryEventCheck()", {num(-1)});
    EXPECT_EQ(event->state, kEventArmed) << "tested without a current object";
    g_scriptMgr->resetCurrentObject(self);
    // With flag and current object both there, the check returns the event's id and also moves it
    // from armed to fired, so this call changes state and is no plain query.
    expect("VwCharacterVoluntaryEventCheck()", {num(id)});
    EXPECT_EQ(event->state, kEventFired);
}

TEST_F(CharacterStamina, StaminaCostsRecoveryAndRateReadTheManager)
{
    // Indices 4 and -1 are outside the four costs and give 1. Slot 0 holds 1 as well, so this line
    // alone cannot tell a stored cost from the fallback.
    expect("VwCharacterGetStaminaPay(4), VwCharacterGetStaminaPay(-1), VwCharacterGetStaminaPay(3), "
           "VwCharacterGetStaminaPay(0), VwCharacterGetStaminaRecover()",
           {num(1), num(1), num(12), num(1), num(4)});
    // None of the new costs is 1, so the 1 for index 4 has to be the fallback. The index 1.9 is
    // truncated to 1 and picks 6.
    g_charMgr->staminaPay = {5, 6, 7, 8};
    expect("VwCharacterGetStaminaPay(1.9), VwCharacterGetStaminaPay(4)", {num(6), num(1)});
    expect("VwCharacterGetRestStaminaRate()", {num(1)});
    // The rate is stamina over its maximum: 360 of 1440 gives 0.25, while the untouched manager
    // reported 1.
    g_charMgr->stamina = 360;
    expect("VwCharacterGetRestStaminaRate()", {num(0.25)});
}

TEST_F(CharacterStamina, SpendingCarriesFractionsAtSixtyFramesAndAddingStopsAtTheMaximum)
{
    // The steps of a case run one after another on the same manager, so this is the running value
    // after the call and not the change it made.
    struct Step {
        const char* call;
        i32 stamina; // afterwards
    };
    struct Case {
        const char* name;
        i32 stamina, talisman;
        std::vector<Step> steps;
    };
    // With talisman 6, adding 3 gives 3.75, truncated to 3, and adding 4 gives 5, so 1000 goes to
    // 1003 and then 1008. Spending stops at 0, but adding has no lower limit: 2 plus -5 leaves -3.
    const Case cases[] = {
        {"half a point a call", 1440, 0,
         {{"VwCharacterDownStamina(1)", 1440}, {"VwCharacterDownStamina(1)", 1438}, {"VwCharacterDownStamina(1)", 1438}}},
        {"one and a half points a call", 1440, 0, {{"VwCharacterDownStamina(3)", 1438}, {"VwCharacterDownStamina(3)", 1436}}},
        {"never below 0", 2, 0, {{"VwCharacterDownStamina(10)", 0}}},
        {"a negative add can", 2, 0, {{"VwCharacterAddStamina(-5)", -3}}},
        {"the namazu talisman adds a quarter, truncated", 1000, 6,
         {{"VwCharacterAddStamina(3)", 1003}, {"VwCharacterAddStamina(4)", 1008}}},
        {"full stays full", 1440, 0, {{"VwCharacterAddStamina(3)", 1440}}},
        // Adding drops the fraction that spending carries.
        {"an add between", 1000, 0,
         {{"VwCharacterDownStamina(1)", 1000}, {"VwCharacterAddStamina(0)", 1000}, {"VwCharacterDownStamina(1)", 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_charMgr->stamina = c.stamina;
        // The carried fraction lives in the manager beside the stamina. Left over from the case
        // before, it would shift the first spend of this one.
        g_charMgr->downRemainder = 0;
        g_charMgr->equipTalisman = c.talisman;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.call);
            // Stamina is the manager's: no current object is needed.
            world.run(std::string("VwCharacterSetCurrentId(9, 9) ") + step.call);
            EXPECT_EQ(g_charMgr->stamina, step.stamina);
            // The script moved the current object to (9, 9), so self is put back for the next step
            // and for the check after the loop.
            g_scriptMgr->resetCurrentObject(self);
        }
    }
    // The amount as read comes back, whatever it did.
    expect("VwCharacterAddStamina(2.9), VwCharacterDownStamina(-7.5)", {num(2), num(-7)});
}

TEST_F(CharacterStamina, EveryCountedHidingCountsOnceTowardsFiftyOutsideCutScenes)
{
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    expect("VwCharacterGetRefugeLevel()", {num(0)});
    world.run("VwCharacterSetRefugeLevel(2)");
    // The player is in the world but not yet registered as the main player, and the setter looks
    // only for the latter, so the level stays 0.
    EXPECT_EQ(player->refugeLevel, 0) << "no main player";
    g_charMgr->setMainPlayer(player->id, player);
    CTrophyBlock& trophies = *g_gameData->achievements;
    struct Case {
        const char* name;
        i32 countBefore;
        i32 demoState;
        i32 level;
        i32 countAfter;
        u8 unlocked;
    };
    // Levels 2 and 3 add one to counter 3, and level 1 does not. A running cut-scene blocks the
    // count but not the level itself. The result is held at 50, so even a saved 2147483647 ends
    // there instead of overflowing.
    const Case cases[] = {
        {"level 1 never counts", 0, CScriptMgr::kDemoIdle, 1, 0, 0},
        {"level 2", 0, CScriptMgr::kDemoIdle, 2, 1, 0},
        {"level 3", 7, CScriptMgr::kDemoIdle, 3, 8, 0},
        {"not in a cut-scene", 7, CScriptMgr::kDemoRunning, 2, 7, 0},
        {"after a cut-scene", 7, CScriptMgr::kDemoEnded, 2, 8, 0},
        {"the fiftieth", 49, CScriptMgr::kDemoIdle, 2, 50, 1},
        {"and after it", 50, CScriptMgr::kDemoIdle, 2, 50, 1},
        {"a saved count past 50", 2147483647, CScriptMgr::kDemoIdle, 2, 50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trophies.setCounter(3, c.countBefore);
        // Clearing the mark for each case proves that the call sets it. At 50 before the call the
        // count cannot grow, yet the mark is set again.
        trophies.setMark(15, 0);
        g_scriptMgr->demoState = c.demoState;
        world.run("VwCharacterSetRefugeLevel(" + std::to_string(c.level) + ")");
        EXPECT_EQ(player->refugeLevel, c.level);
        EXPECT_EQ(trophies.counter(3), c.countAfter);
        EXPECT_EQ(trophies.mark(15), c.unlocked);
        expect("VwCharacterGetRefugeLevel()", {num(c.level)});
    }
    g_scriptMgr->demoState = CScriptMgr::kDemoIdle;
    // The main player whatever the current object is.
    world.run("VwCharacterSetReactionGarbagePattern(3)\nVwCharacterSetRefugeLevel(0)");
    // Both setters ran in one script with the enemy as current object: the level went to the main
    // player and the pattern to the enemy.
    EXPECT_EQ(player->refugeLevel, 0);
    EXPECT_EQ(self->reactionGarbagePattern, 3);
}

TEST_F(CharacterStamina, AChaseOfThePlayerIsAnEnemyThatFoundItOtherThanSelfOrExempt)
{
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    g_charMgr->setMainPlayer(player->id, player);
    // An enemy put with number 1140 is passed over as a chaser unless the second argument is
    // non-zero.
    const Ref exempt = at(VW_CHARACTER_TYPE_ENEMY, 1140, 0, 0);
    world.run("VwCharacterFindPlayer()");
    EXPECT_EQ(self->discoveryState, kDiscoveryFound);
    EXPECT_EQ(self->discoveryTarget, player->key());
    // Self is the only chaser here, and it counts only when the first argument is non-zero. As 0.5
    // is truncated to 0, it leaves self out.
    expect("VwCharacterIsFoundPlayer(0, 0), VwCharacterIsFoundPlayer(1, 0), VwCharacterIsFoundPlayer(0.5, 0)",
           {num(0), num(1), num(0)});
    // Self stops chasing so that the exempt enemy alone decides the next result.
    self->discoveryState = kDiscoveryNone;
    exempt->discoveryState = kDiscoveryFound;
    exempt->discoveryTarget = player->key();
    expect("VwCharacterIsFoundPlayer(0, 0), VwCharacterIsFoundPlayer(0, -1)", {num(0), num(1)});
    // Found, but an item.
    exempt->resourceId = 100;
    // The id still equals the player's and only the type differs, so a check that ignored the type
    // would wrongly report a chase here.
    exempt->discoveryTarget = {VW_CHARACTER_TYPE_ITEM, player->id};
    expect("VwCharacterIsFoundPlayer(1, 1)", {num(0)});
    // Only ids are compared: a player whose id is the enemy's is "self".
    exempt->discoveryTarget = player->key();
    const Ref samePlayer = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    // The check below means something only if the second player and the second enemy share an id,
    // which holds while ids are dealt out per type.
    ASSERT_EQ(samePlayer->id, exempt->id);
    g_scriptMgr->resetCurrentObject(samePlayer);
    expect("VwCharacterIsFoundPlayer(0, 0), VwCharacterIsFoundPlayer(1, 0)", {num(0), num(1)});
}

TEST_F(CharacterStamina, ALostTargetHasADistanceButNoPosition)
{
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 330, 340);
    self->discoveryTarget = player->key();
    struct Case {
        i32 state;
        std::vector<Expected> expected; // state, type, id, distance, x, y
    };
    const double id = player->id;
    // From (300, 300) to (330, 340) is 30 across and 40 down, so the distance is 50. It is given
    // in all three states as long as the target exists, while the position is -1, -1 unless the
    // state is found.
    for (const Case& c : {Case{kDiscoveryFound, {num(1), num(0), num(id), num(50), num(330), num(340)}},
                          Case{kDiscoveryLost, {num(2), num(0), num(id), num(50), num(-1), num(-1)}},
                          Case{kDiscoveryNone, {num(0), num(0), num(id), num(50), num(-1), num(-1)}}}) {
        SCOPED_TRACE(c.state);
        self->discoveryState = c.state;
        expect("VwCharacterGetDiscoveryState(), VwCharacterGetDiscoveryTargetType(), VwCharacterGetDiscoveryTargetId(), "
               "VwCharacterGetDiscoveryTargetDistance(), VwCharacterGetDiscoveryTargetPosition()",
               c.expected);
    }
    // The state goes back to found first, so the -1 values that follow can come only from the
    // target's removal.
    self->discoveryState = kDiscoveryFound;
    g_charMgr->remove(player->type, player->id);
    expect("VwCharacterGetDiscoveryTargetDistance(), VwCharacterGetDiscoveryTargetPosition()",
           {num(-1), num(-1), num(-1)});
}

TEST_F(CharacterStamina, TheCharactersOwnParametersAndFlags)
{
    self->ghostLightHit = 1;
    // The flag argument is truncated before it is tested, so 0.5 stores 0, and the 2 below is
    // stored as 1. The radius keeps its fraction.
    world.run("VwCharacterSetDiscoveryUpdateFlag(0.5)\nVwCharacterSetCheckRadius(12.5)");
    EXPECT_EQ(self->discoveryUpdateFlag, 0);
    EXPECT_EQ(self->checkRadius, 12.5f);
    world.run("VwCharacterSetDiscoveryUpdateFlag(2)");
    EXPECT_EQ(self->discoveryUpdateFlag, 1);
    expect("VwCharacterIsGhostLightHit()", {num(1)});
}

TEST_F(CharacterStamina, WithoutACurrentObjectTheReadersGiveTheirDefaults)
{
    const Ref player = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    g_charMgr->setMainPlayer(player->id, player);
    player->refugeLevel = 3;
    world.removeCurrentObject();
    // The target's type and id default to 0, not -1, and 0 is also the player's type. A script has
    // to read the state first to know whether there is a target.
    expect("VwCharacterIsGhostLightHit(), VwCharacterGetEventId(0), VwCharacterGetDiscoveryState(), "
           "VwCharacterGetDiscoveryTargetType(), VwCharacterGetDiscoveryTargetId(), VwCharacterIsFoundPlayer(1, 1), "
           "VwCharacterGetDiscoveryTargetDistance(), VwCharacterGetDiscoveryTargetPosition()",
           {num(0), num(-1), num(0), num(0), num(0), num(0), num(-1), num(-1), num(-1)});
    // These setters have nothing to act on, so the script must simply run through them.
    world.run("VwCharacterFindPlayer() VwCharacterSetEventId(1, 1) VwCharacterSetDiscoveryUpdateFlag(0)");
    // The refuge level is the main player's, current object or not.
    expect("VwCharacterGetRefugeLevel()", {num(3)});
}

} // namespace
