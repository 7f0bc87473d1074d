/*
 * Checks the script calls that look for characters and lights around a point, and those that
 * change a character's colour, alpha, rotation and scale over time. The searches compare a report
 * with the ids that follow from the order in which a test puts its characters, so that order
 * matters. The fades and turns are started by one script run and then watched frame by frame on
 * rowCharacter, where the frame of the script itself already counts as the first step. Several
 * searches run with the current object removed, to show that they do not depend on it.
 */
#include "CharacterRows.h"

#include <gtest/gtest.h>

#include <cmath>

using scriptapitest::approx;
using scriptapitest::expectReport;
using scriptapitest::putAt;
using scriptapitest::reportWith;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// The one report of `lua` run as the update of an enemy at (0, 0).
Report reportAsEnemy(ScriptApiWorld& world, const std::string& lua)
{
    // EXPECT is used because ASSERT cannot return from a function that gives back a value. When no
    // report was made, an empty one is returned instead of indexing into an empty list.
    const std::vector<Report>& reports = world.runAsCharacter(lua);
    EXPECT_TRUE(world.finished());
    EXPECT_EQ(reports.size(), 1u);
    return reports.empty() ? Report{} : reports[0];
}

TEST(CharacterSearchFunctions, ThePlayerSearchIsStrictAndNeverFindsAHiddenPlayer)
{
    struct Case {
        const char* name;
        f32 x;
        bool hidden;
        double found;
    };
    // A distance equal to the radius is outside: 100 against 100 finds nothing, 99.9 does. The
    // hidden player stands at the distance that was just found, so only the flag can explain the
    // 0.
    for (const Case& c : {Case{"exactly the radius away", 100.0f, false, 0}, Case{"just inside", 99.9f, false, 1},
                          Case{"hidden just inside", 99.9f, true, 0}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        putAt(world, VW_CHARACTER_TYPE_PLAYER, 2000, c.x, 0.0f)->hidden = c.hidden;
        expectReport(reportAsEnemy(world, "TestReport(VwCharacterSearchPlayer(100))"), {num(c.found)});
    }
    // A player searching counts itself.
    ScriptApiWorld world;
    // The searcher is the only player here and is at distance 0 from itself, which is less than 1.
    const std::vector<Report>& reports =
        world.runAsCharacter("TestReport(VwCharacterSearchPlayer(1))", 1, VW_CHARACTER_TYPE_PLAYER, 2000);
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(1)});
}

TEST(CharacterSearchFunctions, TheNumberSearchGivesTheLowestIdOrMinusOne)
{
    ScriptApiWorld world;
    // Ids are given in order within the kind: 3001 is 0, 3002 is 1, 3003 is 2, then 3001 is 3 and
    // 3003 is 4. All are hidden, which does not keep this search from finding them.
    for (i32 number : {3001, 3002, 3003, 3001, 3003})
        putAt(world, VW_CHARACTER_TYPE_ITEM, number, 0.0f, 0.0f)->hidden = 1;
    world.removeCurrentObject();
    // Two items numbered 3003 exist, with ids 2 and 4, and the lower one is given. A number nobody
    // has and a kind that does not exist both give -1.
    const std::vector<Report>& reports = world.run(
        "TestReport(VwCharacterSearch(2, 3003), VwCharacterSearch(2, 3009), VwCharacterSearch(9, 3003), "
        "VwCharacterSearch(1, 100))");
    ASSERT_EQ(reports.size(), 1u);
    // The removed current object was enemy 0, numbered 100.
    expectReport(reports[0], {num(2), num(-1), num(-1), num(-1)});
}

TEST(CharacterSearchFunctions, UniqueSearchesAnswerZeroForNoMatchAsForAMatchOfIdZero)
{
    ScriptApiWorld world;
    // The gimmicks get ids 0, 1 and 2 in this order. The one with id 0 is there to be found, so
    // that its answer can be set beside the answer for no match.
    putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4001, 10.0f, 10.0f)->direction = 4;
    putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4002, 10.0f, 10.0f);
    putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4002, 50.0f, 10.0f)->direction = 6;
    world.removeCurrentObject();
    // From (48, 10) the gimmick with id 2 is 2 away: 4 is less than 9, so both 3 and -3 find it,
    // while a radius of 2 compares 4 with 4 and does not. In the second report both gimmicks
    // numbered 4002 are 20 away from x 30, and only the direction 6 decides for id 2.
    const std::vector<Report>& reports = world.run(
        "TestReport(VwCharacterSearchUniqueByPosition(3, 4001, 10, 10, 5),"
        " VwCharacterSearchUniqueByPosition(3, 4002, 48, 10, 3),"
        " VwCharacterSearchUniqueByPosition(3, 4002, 48, 10, -3),"
        " VwCharacterSearchUniqueByPosition(3, 4002, 48, 10, 2),"
        " VwCharacterSearchUniqueByPosition(3, 4009, 10, 10, 5),"
        " VwCharacterSearchUniqueByPosition(9, 4001, 10, 10, 5))\n"
        "TestReport(VwCharacterSearchUniqueByPositionAndDirect(3, 4002, 30, 10, 30, 6),"
        " VwCharacterSearchUniqueByPositionAndDirect(3, 4002, 30, 10, 30, 4),"
        " VwCharacterSearchUniqueByPositionAndDirect(3, 4001, 10, 10, 1, 4))");
    ASSERT_EQ(reports.size(), 2u);
    // Squares compared strictly: a negative radius reaches as far as its
    // absolute value, and 2 pixels away is not within 2.
    expectReport(reports[0], {num(0), num(2), num(2), num(0), num(0), num(0)});
    // The last 0 is a real match, gimmick 4001 with id 0, and the middle one is no match. A caller
    // cannot tell them apart.
    expectReport(reports[1], {num(2), num(0), num(0)});
}

TEST(CharacterSearchFunctions, TheAttackGoesToADollWhereverItLiesElseToTheMainPlayer)
{
    struct Case {
        const char* name;
        bool doll;
        bool player;
        double x, y;
    };
    for (const Case& c : {Case{"a far doll", true, true, 5000, 7000}, Case{"the main player", false, true, 30, 40},
                          Case{"neither", false, false, -1, -1}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        // An item with the number next to the doll's stands close by in every case and must not be
        // taken for it.
        putAt(world, VW_CHARACTER_TYPE_ITEM, 3003, 1.0f, 1.0f);
        if (c.doll)
            putAt(world, VW_CHARACTER_TYPE_ITEM, 3004, 5000.0f, 7000.0f);
        if (c.player) {
            auto player = world.putMainPlayer();
            player->x = 30.0f;
            player->y = 40.0f;
        }
        world.removeCurrentObject();
        // The doll wins over a main player who is much nearer, and no distance limit applies. With
        // neither, both coordinates are -1.
        const std::vector<Report>& reports = world.run("TestReport(VwCharacterGetAttackTargetPosition())");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.x), num(c.y)});
    }
}

TEST(CharacterSearchFunctions, PositionsAndTheFacingOrTheirDefaults)
{
    ScriptApiWorld world;
    auto player = world.putMainPlayer();
    player->x = 12.5f;
    player->y = -3.0f;
    // Lua cuts a call in the middle of an argument list to its first value, so the own position
    // goes through two locals. The player's position can stay in the call because it comes last
    // and keeps both values.
    const Report own = reportAsEnemy(world, "local x, y = VwCharacterGetPosition()\n"
                                            "TestReport(x, y, VwCharacterGetDirection(), VwCharacterGetPlayerPosition())");
    expectReport(own, {num(0), num(0), num(2), num(12.5), num(-3)});

    world.removeCurrentObject();
    // The removal needs the player's id, so it comes before the test lets go of its own pointer.
    g_charMgr->remove(VW_CHARACTER_TYPE_PLAYER, player->id);
    player.reset();
    const std::vector<Report>& none = world.run(
        "local x, y = VwCharacterGetPosition()\n"
        "TestReport(x, y, VwCharacterGetDirection(), VwCharacterGetPlayerPosition())");
    ASSERT_EQ(none.size(), 1u);
    // Only the direction has a default that differs from a real value; a missing position reads as
    // (0, 0), just like a character at the origin.
    expectReport(none[0], {num(0), num(0), num(-1), num(0), num(0)});
}

TEST(CharacterSearchFunctions, TheLightSearchGivesTheHighestLightWithinTheRadiusTheOwnOneIncluded)
{
    struct Case {
        const char* name;
        bool ownLight;
        std::vector<f32> lightDistances; // lights 0, 1, ... in order
        double expected;
    };
    // In the first case lights 1 and 3 are 10 and 20 away, and the higher number wins over the
    // nearer light. In the second, light 0 is the far carrier's, light 1 belongs to the gone
    // character, and the searcher's own is light 2.
    for (const Case& c : {Case{"lights 1 and 3 near", false, {500, 10, 500, 20, 500}, 3},
                          Case{"the own light", true, {500}, 2}, Case{"none near", false, {50, 60}, -1},
                          Case{"none at all", false, {}, -1}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        for (f32 d : c.lightDistances) {
            auto carrier = putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4000, d, 0.0f);
            carrier->makeGhostLight(CGhostLight::kGlow)->bindCharacter(carrier);
        }
        // A light bound to a character that has gone is passed over.
        auto holder = putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4000, 500.0f, 0.0f);
        {
            auto gone = putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4000, 0.0f, 0.0f);
            // The light is made by one character and bound to another. The bound one stood at the
            // searcher's own spot, so if this light counted, the case without other lights would
            // give 0 instead of -1.
            holder->makeGhostLight(CGhostLight::kGlow)->bindCharacter(gone);
            g_charMgr->remove(VW_CHARACTER_TYPE_GIMMICK, gone->id);
        }
        // Comes after all other lights are made, so the searcher's own light has the highest
        // number.
        auto searcher = putAt(world, VW_CHARACTER_TYPE_ENEMY, 9001, 0.0f, 0.0f);
        if (c.ownLight)
            searcher->makeGhostLight(CGhostLight::kGlow)->bindCharacter(searcher);
        g_scriptMgr->resetCurrentObject(searcher);
        const std::vector<Report>& reports = world.run("TestReport(VwCharacterSearchGhostLight(40))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(c.expected)});
    }
}

// Frames of play after the row's body ran in the first.
void playFrames(ScriptApiWorld& world, int n)
{
    for (int i = 0; i < n; ++i)
        world.frame();
}

TEST(CharacterSearchFunctions, AColourFadeBlendsAllFourFromWhereTheyStandOrSetsThemAtOnce)
{
    {
    ScriptApiWorld world;
    // 30 script frames are 60 game frames; the body's frame is the first.
    world.runAsCharacter("VwCharacterColorFade(1, 0, 0, 1, 30)");
    CCharacter& c = *world.rowCharacter;
    // With the script's frame this makes 30 of 60: green and blue are halfway from 1 to 0, while
    // red and alpha already stand at their targets and do not move.
    playFrames(world, 29);
    EXPECT_FLOAT_EQ(c.red, 1.0f);
    EXPECT_FLOAT_EQ(c.green, 0.5f);
    EXPECT_FLOAT_EQ(c.blue, 0.5f);
    EXPECT_FLOAT_EQ(c.alpha, 1.0f);
    playFrames(world, 30);
    EXPECT_EQ(c.green, 0.0f);
    EXPECT_EQ(c.blue, 0.0f);
    // A finished motion may still be in the list or already be gone; either way nothing is left
    // running.
    EXPECT_TRUE(c.motions.empty() || c.motions.front()->type == kMotionFinished);
    }
    ScriptApiWorld now;
    // A time of 0 skips the motion. The second call overwrites the first in the same frame, and
    // its values above 1 are stored without being cut to 1.
    now.runAsCharacter("VwCharacterColorFade(1, 0, 0, 0.5, 0)\nVwCharacterColorFade(2, 3, 4, 5, 0)");
    CCharacter& d = *now.rowCharacter;
    // Applied at once, one after the other; no task is kept.
    EXPECT_EQ(d.red, 2.0f);
    EXPECT_EQ(d.green, 3.0f);
    EXPECT_EQ(d.blue, 4.0f);
    EXPECT_EQ(d.alpha, 5.0f);
    EXPECT_TRUE(d.motions.empty());
}

TEST(CharacterSearchFunctions, AnAlphaFadeIsLinearForBaseZeroAndEasedOtherwise)
{
    {
        ScriptApiWorld world;
        world.runAsCharacter("VwCharacterAlphaFade(0, 30, 0)");
        const CCharacter& c = *world.rowCharacter;
        // The script's own frame has already made the first of 60 steps, so the alpha is 59/60
        // here. After 14 more it is 1 - 15/60 = 0.75, and the 45 after that bring it to 0.
        EXPECT_NEAR(c.alpha, 1.0f - 1.0f / 60.0f, 1e-6);
        playFrames(world, 14);
        EXPECT_NEAR(c.alpha, 0.75f, 1e-6);
        playFrames(world, 45);
        EXPECT_EQ(c.alpha, 0.0f);
    }
    {
        ScriptApiWorld world;
        world.runAsCharacter("VwCharacterAlphaFade(0, 30, -0.5)");
        playFrames(world, 14);
        // A quarter of the way in, more than half of the change is made.
        EXPECT_LT(world.rowCharacter->alpha, 0.5f);
        playFrames(world, 45);
        // Easing changes the way but not the end: after the same 60 frames the alpha is exactly 0.
        EXPECT_EQ(world.rowCharacter->alpha, 0.0f);
    }
    {
        // A base below -1 has no real power: the alpha stays a number.
        ScriptApiWorld world;
        world.runAsCharacter("VwCharacterAlphaFade(0, 30, -2)");
        // Checks each step before playing the next, beginning with the one made in the script's
        // own frame, because a value that is not a number could appear at any point of the curve.
        for (int i = 0; i < 60; ++i) {
            EXPECT_TRUE(std::isfinite(world.rowCharacter->alpha)) << i;
            world.frame();
        }
        EXPECT_EQ(world.rowCharacter->alpha, 0.0f);
    }
}

TEST(CharacterSearchFunctions, TurnsAndScale)
{
    // A quarter turn in radians. The factor is an f32 widened to double, so the expected values
    // carry the same rounding as a factor held in f32.
    constexpr double kQuarter = 90.0 * double(0.017453292f);
    struct Case {
        const char* lua;
        double rotation; // after the body's frame
        double later;    // 60 frames on
    };
    // A relative turn adds up, so twice 90 gives 180 degrees; an absolute one repeated stays at
    // 90. Over 30 script frames, 180 degrees move 3 per game frame and end at 180, not 270, since
    // the second turn is dropped. From -90 to 45 in 15 script frames is 135 degrees in 30 steps:
    // -85.5 after the first.
    for (const Case& c : {Case{"VwCharacterSetRotation(90, 0)", kQuarter, kQuarter},
                          Case{"VwCharacterSetRotation(90, 0)\nVwCharacterSetRotation(90, 0)", 2 * kQuarter,
                               2 * kQuarter},
                          Case{"VwCharacterSetRotationAbsolute(90, 0)\nVwCharacterSetRotationAbsolute(90, 0)", kQuarter,
                               kQuarter},
                          // The second turn comes while the first runs: it is dropped.
                          Case{"VwCharacterSetRotation(180, 30)\nVwCharacterSetRotation(90, 30)", 2 * kQuarter / 60,
                               2 * kQuarter},
                          Case{"VwCharacterSetRotation(-90, 0)\nVwCharacterSetRotationAbsolute(45, 15)",
                               -kQuarter + (1.5 * kQuarter) / 30, kQuarter / 2}}) {
        SCOPED_TRACE(c.lua);
        ScriptApiWorld world;
        world.runAsCharacter(c.lua);
        EXPECT_NEAR(world.rowCharacter->rotation, c.rotation, 1e-5);
        // The longest turn takes 60 frames and the script's own was the first, so all of them have
        // ended by now, and a rotation that ran on past its target would show.
        playFrames(world, 60);
        EXPECT_NEAR(world.rowCharacter->rotation, c.later, 1e-5);
    }
    ScriptApiWorld world;
    // A negative factor is kept with its sign, and the two axes are set independently.
    world.runAsCharacter("VwCharacterSetScale(2.5, -1)");
    EXPECT_EQ(world.rowCharacter->scaleX, 2.5f);
    EXPECT_EQ(world.rowCharacter->scaleY, -1.0f);
}

TEST(CharacterSearchFunctions, WithoutACurrentObjectNothingChangesAndTheSearchesAroundItFindNothing)
{
    ScriptApiWorld world;
    // A player stands right where the removed object was, so the 0 of the player search comes from
    // there being no current object to measure from and not from an empty world.
    putAt(world, VW_CHARACTER_TYPE_PLAYER, 2000, 0.0f, 0.0f)->makeGhostLight(CGhostLight::kGlow);
    world.removeCurrentObject();
    // The script must get past all four changing calls to reach its report, so the report also
    // shows that none of them stopped it.
    const std::vector<Report>& reports =
        world.run("VwCharacterColorFade(0, 0, 0, 0, 0)\nVwCharacterAlphaFade(0, 0, 0)\nVwCharacterSetScale(3, 3)\n"
                  "VwCharacterSetRotation(90, 0)\n"
                  "TestReport(VwCharacterSearchPlayer(100), VwCharacterSearchGhostLight(100))");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0), num(-1)});
}

} // namespace
