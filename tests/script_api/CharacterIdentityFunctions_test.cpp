/*
 * Runs short scripts and checks which character the script calls act on, which player counts as
 * the main one and what a state change does to the running script. Each test fills a fresh
 * ScriptApiWorld, runs its script and compares the values handed to TestReport, in order, with the
 * expected rows. Tests that loop over cases build a new world for each one, so ids start again and
 * no case sees another's characters. The two state tests add and install scripts before they put
 * the enemy, then drive it frame by frame.
 */
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiHarness;
using scriptapitest::ScriptApiWorld;

namespace {

// Enemies 0 to n - 1, without scripts.
void putEnemies(ScriptApiWorld& world, int n)
{
    // Ids are counted for each type in the order of the puts, so n decides whether enemy 5 exists:
    // six enemies get ids 0 to 5, five stop at 4.
    for (int i = 0; i < n; ++i)
        world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
}

TEST(CharacterIdentityFunctions, ACharacterScriptActsOnItsOwnCharacterAndNestsOthersAboveIt)
{
    // type and id are what the script reports after the set: the key itself when that character
    // exists, else 0 and -1. Type 0 is the player's type too, as the first report shows, so only
    // the id of -1 tells an empty entry from a player.
    struct Case {
        const char* name;
        int enemies;
        const char* key;
        double type, id;
    };
    for (const Case& c : {Case{"enemy 5 there", 6, "1, 5", 1, 5}, Case{"no enemy 5", 5, "1, 5", 0, -1},
                          Case{"type 9 names nothing", 6, "9, 0", 0, -1}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        putEnemies(world, c.enemies);
        const std::vector<Report>& reports = world.runAsCharacter(
            std::string("TestReport(VwCharacterGetCurrentId())\n") + "VwCharacterSetCurrentId(" + c.key + ")\n" +
                "TestReport(VwCharacterGetCurrentId())\n"
                "TestReport(VwCharacterGetState())\n"
                "VwCharacterResetCurrentId()\n"
                "TestReport(VwCharacterGetCurrentId())",
            1, VW_CHARACTER_TYPE_PLAYER, 7);
        ASSERT_TRUE(world.finished());
        ASSERT_EQ(reports.size(), 4u);
        const double self = world.rowCharacter->id;
        expectReport(reports[0], {num(0), num(self)});
        expectReport(reports[1], {num(c.type), num(c.id)});
        // An empty entry has no state; enemy 5 was made without one.
        expectReport(reports[2], {num(0)});
        // The reset takes off just the entry that the set put on top. It must do so for an empty
        // entry as well, or the script would lose its way back to its own character.
        expectReport(reports[3], {num(0), num(self)});
    }
}

TEST(CharacterIdentityFunctions, WithoutACurrentObjectTheGettersPushTheirDefaults)
{
    ScriptApiWorld world;
    world.removeCurrentObject();
    // A removed character, then an empty stack popped past its end.
    const std::vector<Report>& reports = world.run("TestReport(VwCharacterGetCurrentId())\n"
                                                   "TestReport(VwCharacterGetState())\n"
                                                   "VwCharacterSetNextState(2)\n"
                                                   "VwCharacterResetCurrentId()\n"
                                                   "VwCharacterResetCurrentId()\n"
                                                   "TestReport(VwCharacterGetCurrentId())");
    // Three reports mean the script came to its end: neither a state set without a character nor a
    // reset on an empty stack may stop it.
    ASSERT_EQ(reports.size(), 3u);
    expectReport(reports[0], {num(0), num(-1)});
    expectReport(reports[1], {num(0)});
    expectReport(reports[2], {num(0), num(-1)});
    EXPECT_TRUE(g_scriptMgr->currentObjects.empty());
}

TEST(CharacterIdentityFunctions, TheMainPlayerIdIsKeptWithOrWithoutItsPlayer)
{
    ScriptApiWorld world;
    auto player = world.put(VW_CHARACTER_TYPE_PLAYER, 2000, CHARACTER_STATE_NONE);
    auto carried = world.put(VW_CHARACTER_TYPE_ITEM, 3001, CHARACTER_STATE_NONE);
    // The item is found only through the main player. While the id is 3 no such player exists and
    // the lifted id is -1, although this player carries the item the whole time.
    player->lifted = carried;
    const std::vector<Report>& reports = world.run("TestReport(VwCharacterGetMainPlayerId())\n"
                                                   "VwCharacterSetMainPlayerId(3)\n"
                                                   "TestReport(VwCharacterGetMainPlayerId(), VwCharacterGetLiftedCurrentId())\n"
                                                   "VwCharacterSetMainPlayerId(" +
                                                   std::to_string(player->id) +
                                                   ")\n"
                                                   "TestReport(VwCharacterGetMainPlayerId(), VwCharacterGetLiftedCurrentId())");
    ASSERT_EQ(reports.size(), 3u);
    expectReport(reports[0], {num(-1)});
    expectReport(reports[1], {num(3), num(-1)});
    EXPECT_EQ(g_charMgr->mainPlayerId, player->id);
    // Setting the id of a registered player must bind the object as well as store the number,
    // since the lifted id is answered from that object.
    EXPECT_EQ(g_charMgr->getMainPlayer().lock(), player);
    expectReport(reports[2], {num(player->id), num(carried->id)});
}

TEST(CharacterIdentityFunctions, TheLiftedIdIsTheMainPlayersCarriedCharacterWhileItIsRegistered)
{
    struct Case {
        const char* name;
        bool playerCarries;
        bool currentCarries;
        bool removeCarried;
        double expected;
    };
    for (const Case& c : {Case{"the main player carries", true, false, false, 1},
                          Case{"only the current object carries", false, true, false, -1},
                          Case{"the carried item was removed", true, false, true, -1}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        auto player = world.putMainPlayer();
        world.put(VW_CHARACTER_TYPE_ITEM, 3001, CHARACTER_STATE_NONE);
        // The item put before takes id 0, which gives the carried one id 1. An answer of 0 could
        // then not pass for the right one.
        auto item = world.put(VW_CHARACTER_TYPE_ITEM, 3001, CHARACTER_STATE_NONE);
        auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
        if (c.playerCarries)
            player->lifted = item;
        if (c.currentCarries)
            enemy->lifted = item;
        // The test's own reference keeps the item alive, so the -1 comes from the missing
        // registration and not from a destroyed object.
        if (c.removeCarried)
            g_charMgr->remove(VW_CHARACTER_TYPE_ITEM, item->id);
        // The enemy is the current object in each case. In the second case it carries the item
        // itself, and the answer still has to be -1.
        g_scriptMgr->resetCurrentObject(enemy);
        const std::vector<Report>& reports = world.run("TestReport(VwCharacterGetLiftedCurrentId())");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.expected)});
    }
}

TEST(CharacterIdentityFunctions, TheNextStatesScriptFollowsOnceTheRunningOneHasReturned)
{
    ScriptApiWorld world;
    // The first script belongs to the active state and the second to the initialize state in which
    // the enemy is put, so 200 can be reported only after the change of state.
    world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 50, "TestReport(200)",
        "TestReport(VwCharacterGetState())\n"
        "VwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)\n"
        "TestReport(VwCharacterGetState())\n"
        "Yield()\n"
        "TestReport(100)");
    world.installScripts();
    auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 50, CHARACTER_STATE_INIT);
    const auto initialize = enemy->script;
    world.frame();
    ASSERT_EQ(ScriptApiHarness::reports().size(), 2u);
    expectReport(ScriptApiHarness::reports()[0], {num(1)});
    expectReport(ScriptApiHarness::reports()[1], {num(2)});
    // Not at the call: the initialize script is still the one that runs.
    EXPECT_EQ(enemy->script, initialize);
    // These frames let the initialize script go on after its Yield, report 100 and return, and
    // then the active script start. The order 100, 200 shows that a state change does not cut off
    // the running script.
    world.frame();
    world.frame();
    ASSERT_EQ(ScriptApiHarness::reports().size(), 4u);
    expectReport(ScriptApiHarness::reports()[2], {num(100)});
    expectReport(ScriptApiHarness::reports()[3], {num(200)});
}

TEST(CharacterIdentityFunctions, AnyStateIsStoredAndOnlyTheScriptedOnesStartAScriptAfterwards)
{
    struct Case {
        i32 state;
        bool scripted;
    };
    // 3 and -7 are stored exactly as given, but no script belongs to them, so the enemy is left
    // without one when its own has returned. The script has no Yield, which is why a single frame
    // is enough.
    for (const Case& c : {Case{2, true}, Case{3, false}, Case{-7, false}, Case{1, true}}) {
        SCOPED_TRACE(c.state);
        ScriptApiWorld world;
        world.addCharacterScripts(VW_CHARACTER_TYPE_ENEMY, 50,
            "VwCharacterSetNextState(" + std::to_string(c.state) + ")\nTestReport(VwCharacterGetState())");
        world.installScripts();
        auto enemy = world.put(VW_CHARACTER_TYPE_ENEMY, 50);
        world.frame();
        ASSERT_EQ(ScriptApiHarness::reports().size(), 1u);
        expectReport(ScriptApiHarness::reports()[0], {num(c.state)});
        EXPECT_EQ(enemy->state, c.state);
        EXPECT_EQ(enemy->script != nullptr, c.scripted);
    }
}

} // namespace
