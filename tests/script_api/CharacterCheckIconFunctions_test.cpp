/*
 * Runs short scripts in a ScriptApiWorld to check the heartbeat, check icon and look calls of
 * characters. Results come back in two ways: through TestReport, or by reading the fields the
 * calls wrote on g_charMgr and on the current character. A test that needs a current object places
 * a character and passes it to resetCurrentObject before running the script. Heartbeat and icon
 * state moves on only when the test calls the manager's update methods itself, so passes can be
 * counted exactly.
 */
#include "ScriptApiRows.h"

#include <gtest/gtest.h>

#include <string>

using scriptapitest::expectReport;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// Puts a character into the world without making it the current object; callers do that
// themselves, since some characters are only there to be looked at.
std::shared_ptr<CCharacter> placed(ScriptApiWorld& world, CharacterType type, i32 number, f32 x, f32 y, i32 direction)
{
    std::shared_ptr<CCharacter> c = world.put(type, number, CHARACTER_STATE_NONE);
    c->x = x;
    c->y = y;
    c->direction = direction;
    return c;
}

TEST(CharacterCheckIconFunctions, TheFlagSettersReadTheirFlagsEachInItsOwnWay)
{
    ScriptApiWorld world;
    auto c = placed(world, VW_CHARACTER_TYPE_GIMMICK, 100, 0, 0, 2);
    g_scriptMgr->resetCurrentObject(c);
    struct Case {
        const char* call;
        u8 seFlag, heartBeatFlag, checkIconUse;
    };
    // The three setters differ on fractions and negatives. The first takes any nonzero value as
    // set, so 0.5 and -0.5 both give 1. The second needs a value above zero, so -0.5 gives 0. The
    // third drops the fraction first and then needs a positive number: 0.5 becomes 0, 2 gives 1
    // and -1 gives 0.
    for (const Case& k : {Case{"VwCharacterSetHeartBeatSeFlag(0.5)\nVwCharacterSetHeartBeatFlag(0.5)\n"
                               "VwCharacterSetCheckIconUse(0.5)",
                              1, 1, 0},
                          Case{"VwCharacterSetHeartBeatSeFlag(-0.5)\nVwCharacterSetHeartBeatFlag(-0.5)\n"
                               "VwCharacterSetCheckIconUse(2)",
                              1, 0, 1},
                          Case{"VwCharacterSetHeartBeatSeFlag(0)\nVwCharacterSetHeartBeatFlag(0)\n"
                               "VwCharacterSetCheckIconUse(-1)",
                              0, 0, 0}}) {
        SCOPED_TRACE(k.call);
        // The fields start at 2, which no case expects, so a setter that wrote nothing would fail
        // the comparison.
        g_charMgr->heartBeatSeFlag = 2;
        c->heartBeatFlag = 2;
        g_charMgr->checkIconUse = 2;
        world.run(k.call);
        EXPECT_EQ(g_charMgr->heartBeatSeFlag, k.seFlag);
        EXPECT_EQ(c->heartBeatFlag, k.heartBeatFlag);
        EXPECT_EQ(g_charMgr->checkIconUse, k.checkIconUse);
    }
    // Numbers are stored as whole numbers without a range check: 7.9 becomes 7, and -1 stays -1.
    world.run("VwCharacterSetCheckIconTarget(7.9)\nVwCharacterSetCheckIconFix(3)\nVwCharacterSetCheckIconFixType(-1)");
    EXPECT_EQ(c->checkIconTarget, 7);
    EXPECT_EQ(g_charMgr->checkIconFix, 3);
    EXPECT_EQ(g_charMgr->checkIconFixType, -1);

    // The setters on the current object need one; the manager's do not.
    world.removeCurrentObject();
    // The two setters that need a character must pass quietly: the last call still has to run and
    // turn the 3 stored above into 0.
    world.run("VwCharacterSetHeartBeatFlag(1)\nVwCharacterSetCheckIconTarget(1)\nVwCharacterSetCheckIconFix(0)");
    EXPECT_EQ(g_charMgr->checkIconFix, 0);
}

TEST(CharacterCheckIconFunctions, AFixedTypeOutsideTheIconsKindsShowsTheCheckIcon)
{
    ScriptApiWorld world;
    world.run("VwCharacterSetCheckIconFixType(9)\nTestReport(VwCharacterGetPlayerIconType())");
    // No icon has been made yet, so its type reads -1 whatever fixed type is stored.
    expectReport(world.reports()[0], {num(-1)});
    EXPECT_EQ(g_charMgr->checkIconFixType, 9) << "stored as given";
    // The update makes the icon from the interaction state; until it runs, the stored type 9 has
    // no effect. Since 9 is none of the icon's kinds, the reported type is 1.
    g_charMgr->interactionState = 2;
    g_charMgr->updateInteractionIcon();
    ASSERT_TRUE(g_charMgr->interactionIcon);
    world.run("TestReport(VwCharacterGetPlayerIconType())");
    expectReport(world.reports()[0], {num(1)});
}

TEST(CharacterCheckIconFunctions, AHeartbeatFixHoldsForItsPassesOrUntilReset)
{
    ScriptApiWorld world;
    world.run("TestReport(VwCharacterGetHeartBeatLevel())\nVwCharacterSetHeartBeatFix(2, 4, 60)");
    expectReport(world.reports()[0], {num(-1)});
    // Every pass uses up one frame of the fix, and the 60th still forces level 2 and direction 4.
    // The count is then 0, and the 61st pass goes back to measuring.
    for (int pass = 1; pass <= 60; ++pass) {
        g_charMgr->updateHeartbeat();
        ASSERT_EQ(g_charMgr->heartBeatLevel, 2) << pass;
        ASSERT_EQ(g_charMgr->heartBeatDirection, 4) << pass;
    }
    EXPECT_EQ(g_charMgr->heartBeatFixFrames, 0);
    g_charMgr->updateHeartbeat();
    // Measured again: no enemy is near.
    world.run("TestReport(VwCharacterGetHeartBeatLevel())");
    expectReport(world.reports()[0], {num(0)});

    // A frame count of -1 is not counted down: after 100 passes it is still -1 and the level is
    // still forced, so only the reset call ends it.
    world.run("VwCharacterSetHeartBeatFix(3, 6, -1)");
    for (int pass = 0; pass < 100; ++pass)
        g_charMgr->updateHeartbeat();
    EXPECT_EQ(g_charMgr->heartBeatLevel, 3);
    EXPECT_EQ(g_charMgr->heartBeatFixFrames, -1);
    // The reset clears the level, direction and frame count of the fix together; no update is
    // needed for it to show in these fields.
    world.run("VwCharacterResetHeartBeatFix()");
    EXPECT_EQ(g_charMgr->heartBeatFixLevel, 0);
    EXPECT_EQ(g_charMgr->heartBeatFixDirection, 0);
    EXPECT_EQ(g_charMgr->heartBeatFixFrames, 0);

}

TEST(CharacterCheckIconFunctions, ALevelOfMinusOneOrNoFramesForceNothing)
{
    // Either value alone switches the fix off: a level of -1 despite 60 frames, or 0 frames
    // despite a valid level. A new world per case makes the level start at -1 again.
    for (const char* fix : {"VwCharacterSetHeartBeatFix(-1, 4, 60)", "VwCharacterSetHeartBeatFix(2, 4, 0)"}) {
        SCOPED_TRACE(fix);
        ScriptApiWorld world;
        world.run(fix);
        g_charMgr->updateHeartbeat();
        EXPECT_EQ(g_charMgr->heartBeatLevel, -1) << "nothing forced, nothing measured yet";
    }
}

TEST(CharacterCheckIconFunctions, TheLookTestsCompareTheFacingWithTheBearingStrictly)
{
    struct Case {
        const char* name;
        f32 objectX, objectY;
        i32 playerDirection, objectDirection;
        const char* call;
        double expected;
    };
    // The player stands at (100, 100).
    const Case cases[] = {
        {"straight below, within 1", 100, 200, 2, 2, "VwCharacterIsPlayerLook(1)", 1},
        {"straight below, within 0", 100, 200, 2, 2, "VwCharacterIsPlayerLook(0)", 0},
        {"straight above, 180 off", 100, 0, 2, 2, "VwCharacterIsPlayerLook(180)", 0},
        {"straight above, within 181", 100, 0, 2, 2, "VwCharacterIsPlayerLook(181)", 1},
        {"to the right while facing right", 200, 100, 6, 2, "VwCharacterIsPlayerLook(1)", 1},
        {"to the left, looked at", 0, 100, 2, 6, "VwCharacterIsPlayerLooked(1)", 1},
        {"facing no direction, 1 off", 100, 0, 2, 5, "VwCharacterIsPlayerLooked(2)", 1},
        {"facing no direction, not within 1", 100, 0, 2, 5, "VwCharacterIsPlayerLooked(1)", 0},
    };
    // The angle between facing and bearing must be smaller than the argument, not equal to it. An
    // object straight below a player facing down is 0 off, which passes 1 but not 0; one straight
    // above is 180 off, which passes 181 but not 180. Direction 5 has no angle and counts as -1,
    // so against a bearing of 0 it is 1 off and passes 2 but not 1.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ScriptApiWorld world;
        auto player = world.putMainPlayer();
        player->x = player->y = 100;
        player->direction = k.playerDirection;
        auto c = placed(world, VW_CHARACTER_TYPE_ENEMY, 100, k.objectX, k.objectY, k.objectDirection);
        g_scriptMgr->resetCurrentObject(c);
        world.run(std::string("TestReport(") + k.call + ")");
        ASSERT_EQ(world.reports().size(), 1u);
        expectReport(world.reports()[0], {num(k.expected)});
    }
}

TEST(CharacterCheckIconFunctions, TheFirstDollDrawsTheLookOnlyWhileThereIsAMainPlayer)
{
    ScriptApiWorld world;
    // The looker faces down; the player is above it, the first doll below.
    auto c = placed(world, VW_CHARACTER_TYPE_ENEMY, 100, 100, 100, 2);
    // Item 3001 is placed first to show that other items are passed over. Of the two 3004 items
    // the earlier one, straight below the looker, must be chosen and not the one to its left.
    placed(world, VW_CHARACTER_TYPE_ITEM, 3001, 100, 300, 2);
    placed(world, VW_CHARACTER_TYPE_ITEM, 3004, 100, 200, 2);
    placed(world, VW_CHARACTER_TYPE_ITEM, 3004, 0, 100, 2);
    g_scriptMgr->resetCurrentObject(c);
    // The argument loses its fraction, so 0.5 asks for less than 0 degrees and fails even when the
    // looker faces its target exactly.
    const std::string calls = "TestReport(VwCharacterIsPlayerLooked(45), VwCharacterIsPlayerLooked(0.5), "
                              "VwCharacterIsPlayerLook(360))";
    world.run(calls);
    expectReport(world.reports()[0], {num(0), num(0), num(0)});
    auto player = world.putMainPlayer();
    player->x = 100;
    player->y = 0;
    g_scriptMgr->resetCurrentObject(c);
    world.run(calls);
    // The player is straight above, 180 degrees off the looker's facing, and would fail the 45.
    // The 1 therefore comes from the doll below, which is 0 degrees off.
    expectReport(world.reports()[0], {num(1), num(0), num(1)});
}

} // namespace
