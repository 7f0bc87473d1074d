/*
 * Runs short Lua scripts in a small world of characters and checks both what the calls pass to
 * TestReport and what they leave in the character or the resource counts. Characters are placed
 * with putAt before the script runs, because the ids that the near queries report follow the order
 * of placement, starting at 0. Those queries answer with three values, found, id and number, and a
 * miss gives 0, -1, 0.
 */
#include "CharacterRows.h"

#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "writers/AreaWriter.h"

#include <gtest/gtest.h>

using scriptapitest::expectReport;
using scriptapitest::putAt;
using scriptapitest::reportWith;
using scriptapitest::num;
using scriptapitest::Report;
using scriptapitest::ScriptApiWorld;

namespace {

// The argument is compared with zero as a number, so 0.5 sets a flag that truncation would clear,
// and the string '2' counts as 2. A negative number, nil and true give 0.
TEST(CharacterVisibilityFunctions, TheTwoFlagsAreSetByTheNumberAboveZeroBeforeAnyTruncation)
{
    struct Case {
        const char* argument;
        u8 set;
    };
    for (const Case& c : {Case{"0.5", 1}, Case{"1", 1}, Case{"'2'", 1}, Case{"0", 0}, Case{"-1", 0}, Case{"nil", 0},
                          Case{"true", 0}}) {
        SCOPED_TRACE(c.argument);
        ScriptApiWorld world;
        auto enemy = putAt(world, VW_CHARACTER_TYPE_ENEMY, 100, 0.0f, 0.0f);
        // Both flags start at the opposite of the expected value, so a setter that did nothing
        // would fail the row.
        enemy->visible = 1 - c.set;
        enemy->refuseVisible = 1 - c.set;
        const std::string a = c.argument;
        expectReport(reportWith(world, enemy,
                         "VwCharacterSetVisible(" + a + ")\nVwCharacterSetRefuseVisible(" + a +
                             ")\nTestReport(VwCharacterGetRefuseVisible())"),
            {num(c.set)});
        EXPECT_EQ(enemy->visible, c.set);
        EXPECT_EQ(enemy->refuseVisible, c.set);
    }
    ScriptApiWorld world;
    // Without a current object the setter has nothing to act on, and the getter returns 0 instead
    // of stopping the script.
    world.removeCurrentObject();
    const std::vector<Report>& reports = world.run("VwCharacterSetVisible(1)\nTestReport(VwCharacterGetRefuseVisible())");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0)});
}

TEST(CharacterVisibilityFunctions, TheMaskIsATextureAlreadyThereUnderExactlyThatNameAndHoldsOneCount)
{
    ScriptApiWorld world;
    world.writeData("mask.tga", tools::solidBlockImage(0xFFFFFFFFu, 4, 4));
    auto* mask = new CTextureFile(700);
    ASSERT_TRUE(g_resourceMgr->request("mask.tga", mask));
    auto* numbered = new CTextureFile(701);
    ASSERT_TRUE(g_resourceMgr->request("12", numbered));
    // Not a texture: a live resource of another class is no mask.
    CCharaAnimFile* animation = world.requestAnimationFile("ch100.pxd", {"100"}, {2});
    ASSERT_NE(animation, nullptr);
    auto enemy = putAt(world, VW_CHARACTER_TYPE_ENEMY, 100, 0.0f, 0.0f);
    struct Step {
        const char* argument;
        CResourceFile* held;
    };
    // The rows share one enemy, so each also tests the change from the mask before it. Setting
    // mask.tga twice must leave its refs at 2, not 3. A name that finds no texture clears the mask
    // in use, so 'mask' takes refs from 2 to 1. The number 12 is looked up by its text.
    for (const Step& s : {Step{"'mask.tga'", mask}, Step{"'mask.tga'", mask}, Step{"'mask'", nullptr},
                          Step{"'mask.tga'", mask}, Step{"12", numbered}, Step{"'ch100.pxd'", nullptr},
                          Step{"'mask.tga'", mask}, Step{"nil", nullptr}, Step{"'unloaded.tga'", nullptr}}) {
        SCOPED_TRACE(s.argument);
        reportWith(world, enemy, std::string("VwCharacterSetVicinityMask(") + s.argument + ")\nTestReport()");
        EXPECT_EQ(enemy->vicinityMask, s.held);
        // The mask in use holds one count; one replaced gives its count back at once.
        EXPECT_EQ(mask->refs, s.held == mask ? 2 : 1);
        EXPECT_EQ(numbered->refs, s.held == numbered ? 2 : 1);
    }
    EXPECT_EQ(animation->refs, 1);
    // Nothing was asked for.
    EXPECT_EQ(g_resourceMgr->find("unloaded.tga"), nullptr);
    // The mask is put back so that the enemy holds a count when it goes. The removal needs the
    // enemy's id, so it comes before the test drops its own pointer; after both, refs is down from
    // 2 to 1.
    enemy->setVicinityMask(mask);
    g_charMgr->remove(VW_CHARACTER_TYPE_ENEMY, enemy->id);
    enemy.reset();
    EXPECT_EQ(mask->refs, 1);
}

TEST(CharacterVisibilityFunctions, IsNearMeasuresFromTheCurrentCharacterWhichItNeverReports)
{
    struct Case {
        const char* name;
        std::vector<f32> others; // enemies at (x, 0) after the current one at (0, 0)
        const char* call;
        std::vector<double> expected;
    };
    // With others at 50 and 20 the answer is id 1 at 50, not the nearer id 2, because the lower id
    // wins over the shorter distance. Numbers 0 and -3 accept a character of whatever number,
    // while 1002 passes over id 1. The current enemy has id 0 and distance 0, so it would win the
    // rows without a number if it were not skipped.
    for (const Case& c : {Case{"alone", {}, "VwCharacterIsNear(1, 100, 0)", {0, -1, 0}},
                          Case{"exactly at the distance", {100.0f}, "VwCharacterIsNear(1, 100, 0)", {1, 1, 1001}},
                          Case{"just beyond", {100.5f}, "VwCharacterIsNear(1, 100, 0)", {0, -1, 0}},
                          Case{"the lower id of two", {50.0f, 20.0f}, "VwCharacterIsNear(1, 100.9, -3)", {1, 1, 1001}},
                          Case{"by number", {50.0f, 20.0f}, "VwCharacterIsNear(1, 100, 1002)", {1, 2, 1002}},
                          Case{"another kind", {50.0f}, "VwCharacterIsNear(3, 100, 0)", {0, -1, 0}},
                          Case{"a kind outside the eight", {50.0f}, "VwCharacterIsNear(8, 100, 0)", {0, -1, 0}}}) {
        SCOPED_TRACE(c.name);
        ScriptApiWorld world;
        auto self = putAt(world, VW_CHARACTER_TYPE_ENEMY, 1000, 0.0f, 0.0f);
        i32 number = 1001;
        for (f32 x : c.others)
            putAt(world, VW_CHARACTER_TYPE_ENEMY, number++, x, 0.0f);
        const Report r = reportWith(world, self, std::string("TestReport(") + c.call + ")");
        expectReport(r, {num(c.expected[0]), num(c.expected[1]), num(c.expected[2])});
    }
    ScriptApiWorld world;
    putAt(world, VW_CHARACTER_TYPE_ENEMY, 1001, 0.0f, 0.0f);
    world.removeCurrentObject();
    const std::vector<Report>& reports = world.run("TestReport(VwCharacterIsNear(1, 100, 0))");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(0), num(-1), num(0)});
}

// The point loses its fraction before the distance is taken: (100.7, 200.2) becomes (100, 200),
// which puts id 1 exactly 50 away and within reach. Id 0 stands on the point but carries 3002, so
// asking for 3001 passes it by.
TEST(CharacterVisibilityFunctions, IsNearPointTakesTheWholePointAndOnlyTheNumberAsked)
{
    ScriptApiWorld world;
    putAt(world, VW_CHARACTER_TYPE_ITEM, 3002, 100.0f, 200.0f);
    // 50 from (100, 200), 50.7 from (100.7, 200.2).
    putAt(world, VW_CHARACTER_TYPE_ITEM, 3001, 50.0f, 200.0f);
    putAt(world, VW_CHARACTER_TYPE_ITEM, 3001, 100.0f, 251.0f);
    const Report r = reportWith(world, nullptr,
        "TestReport(VwCharacterIsNearPoint(2, 50, 3001, 100.7, 200.2))\n");
    expectReport(r, {num(1), num(1), num(3001)});
    // The first call goes into locals because Lua keeps just one value of a call that is not last
    // in an argument list. A distance of 49 falls short of id 1, and number 0 then accepts id 0.
    const std::vector<Report>& more = world.run(
        "local a, b, c = VwCharacterIsNearPoint(2, 49, 3001, 100.7, 200.2)\n"
        "TestReport(a, b, c, VwCharacterIsNearPoint(2, 1, 0, 100, 200))");
    ASSERT_EQ(more.size(), 1u);
    expectReport(more[0], {num(0), num(-1), num(0), num(1), num(0), num(3002)});
}

TEST(CharacterVisibilityFunctions, IsNearAreaTakesEitherOrientationAndCountsTheEdges)
{
    struct Case {
        f32 x, y;
        bool inside;
    };
    // One square with its corners listed in the two opposite directions; a check tied to one
    // winding would fail the other.
    const char* squares[] = {"0, 0, 100, 0, 100, 100, 0, 100", "0, 100, 100, 100, 100, 0, 0, 0"};
    for (const char* square : squares)
        for (const Case& c : {Case{50, 50, true}, Case{100, 50, true}, Case{0, 0, true}, Case{101, 50, false},
                              Case{50, -0.5f, false}}) {
            SCOPED_TRACE(testing::Message() << square << " at " << c.x << ", " << c.y);
            ScriptApiWorld world;
            // Id 0 is far outside, id 1 is the point under test and id 2 is inside, so the
            // reported id shows whether id 1 was accepted: at (101, 50) it is 2.
            putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4001, 500.0f, 500.0f);
            putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4001, c.x, c.y);
            putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4001, 10.0f, 10.0f);
            const Report r = reportWith(world, nullptr,
                std::string("TestReport(VwCharacterIsNearArea(3, 4001, ") + square + "))");
            // The lower id first; the one at (10, 10) when the other is out.
            expectReport(r, {num(1), num(c.inside ? 1 : 2), num(4001)});
        }
    ScriptApiWorld world;
    // The gimmick is inside the square, so the misses come from number 4002, which no character
    // carries, and from kind -1, which is out of range.
    putAt(world, VW_CHARACTER_TYPE_GIMMICK, 4001, 50.0f, 50.0f);
    const Report r = reportWith(world, nullptr,
        "local a, b, c = VwCharacterIsNearArea(3, 4002, 0, 0, 100, 0, 100, 100, 0, 100)\n"
        "TestReport(a, b, c, VwCharacterIsNearArea(-1, 0, 0, 0, 100, 0, 100, 100, 0, 100))");
    expectReport(r, {num(0), num(-1), num(0), num(0), num(-1), num(0)});
}

} // namespace
