/*
 * Checks the math script functions, mostly through a table of rows that each pair a Lua snippet
 * with the exact values it must report. The rows fix the edge cases: missing arguments,
 * truncation, numbers beyond 32 bits and directions without a vector. The random function is
 * checked against a second generator with the same seed, which shows both the value returned and
 * how many draws were made.
 */
#include "ScriptApiRows.h"

#include "Core/Random/CRandom.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace scriptapitest;

namespace {

// The smallest 32-bit integer, which the digit swap rows expect when the new number does not fit
// into 32 bits.
constexpr double kInvalid = -2147483648.0;

// Widens a single-precision result to the double that Lua reports. The root of 2 rounded to a
// float differs from the double root, so an exact comparison needs the rounded one.
double f(float v) { return double(v); }

} // namespace

// Directions are laid out as on a number pad, with y growing downwards: 2 is down at 0 degrees, 1
// is 45, 8 is up at 180 and 3 is 315. Turning by one step follows the ring 2, 1, 4, 7, 8, 9, 6, 3,
// so 7 turns to 8 and 2 turned by -1 gives 3. Direction 5 is the middle: it has no angle, does not
// turn and moves nowhere.
TEST(MathFunctions, Rows)
{
    // Uses the four-digit constant, not the exact root of one half: the expected step is 70.71,
    // which an exact comparison tells apart from 70.7107.
    const f32 diagonal100 = 0.7071f * 100.0f;
    // Digit positions count from 1 at the units, so swapping position 2 of 1234 for 7 gives 1274.
    // Position 0 and digits outside 0 to 9 leave the number as it is. Integer arguments out of
    // range become the smallest 32-bit integer, which is why the absolute value of 3e9 is
    // 2147483648, a result that needs 64 bits.
    runRows({
        {"sqrt is the length; nothing passed reads as 0", {}, "TestReport(VwMathSqrt(3, 4), VwMathSqrt(), VwMathSqrt(1, 1))",
         {num(5), num(0), num(f(f32(std::sqrt(2.0))))}},
        {"extra arguments change nothing", {}, "TestReport(VwMathAbs(-5, 'x', 7, nil))", {num(5)}},
        {"circle point straight below; degrees are truncated", {},
         "local x, y = VwMathCirclePos(10, 45.9)  local u, v = VwMathCirclePos(10, 45)\n"
         "TestReport(x - u, y - v, VwMathCirclePos(10, 90))",
         {num(0), num(0), approx(0.0), num(10)}},
        {"rotation by 90 degrees", {}, "TestReport(VwMathVectorRotate(1, 0, 90))", {approx(0.0), approx(1.0)}},
        {"direction angles", {},
         "TestReport(VwMathDirectionToDegree(2), VwMathDirectionToDegree(1), VwMathDirectionToDegree(8),"
         " VwMathDirectionToDegree(3), VwMathDirectionToDegree(5), VwMathDirectionToDegree(10), VwMathDirectionToDegree(-1))",
         {num(0), num(45), num(180), num(315), num(-1), num(-1), num(-1)}},
        {"vector angles", {},
         "TestReport(VwMathVectorToDegree(1, 1), VwMathVectorToDegree(-1, -1), VwMathVectorToDegree(0, 0),"
         " VwMathVectorToDegree(0, 1), VwMathVectorToDegree(-1, 0), VwMathVectorToDegree(0, -1), VwMathVectorToDegree(1, 0))",
         {num(315), num(135), num(0), num(0), num(90), num(180), num(270)}},
        {"digit swaps", {},
         "TestReport(VwMathNumberSwap(1234, 2, 7), VwMathNumberSwap(-1234, 1, 0), VwMathNumberSwap(5, 3, 2),"
         " VwMathNumberSwap(1234, 0, 7), VwMathNumberSwap(1234, 2, 10), VwMathNumberSwap(1234, 2, -1))",
         {num(1274), num(-1230), num(205), num(1234), num(1234), num(1234)}},
        // Above position 10 nothing of a 32-bit number is left above the
        // digit, and the digit itself no longer fits unless it is 0.
        {"digit swaps beyond ten digits", {},
         "TestReport(VwMathNumberSwap(5, 11, 0), VwMathNumberSwap(5, 400, 0), VwMathNumberSwap(5, 11, 1),"
         " VwMathNumberSwap(-5, 2147483647, 0), VwMathNumberSwap(2147483647, 10, 9), VwMathNumberSwap(2147483647, 10, 2),"
         " VwMathNumberSwap(-2^31, 1, 0), VwMathNumberSwap(1999999999, 10, 1))",
         {num(5), num(5), num(kInvalid), num(-5), num(kInvalid), num(2147483647), num(-2147483640), num(1999999999)}},
        {"turning directions", {},
         "TestReport(VwMathAddDirection(7, 1), VwMathAddDirection(8, 16), VwMathAddDirection(5, 3),"
         " VwMathAddDirection(8, 1), VwMathAddDirection(2, -1), VwMathAddDirection(8, -9), VwMathAddDirection(4, 3e9))",
         {num(8), num(8), num(5), num(9), num(3), num(7), num(4)}},
        {"absolute values in 64 bits", {},
         "TestReport(VwMathAbs(3e9), VwMathAbs(-3.7), VwMathAbs(-0.5), VwMathAbs(-2^31), VwMathAbs(2147483647))",
         {num(2147483648.0), num(3), num(0), num(2147483648.0), num(2147483647)}},
        {"square roots of the integer", {},
         "TestReport(VwMathSquareRoot(-4), VwMathSquareRoot(0), VwMathSquareRoot(16), VwMathSquareRoot(10.9))",
         {num(0), num(0), num(4), num(f(f32(std::sqrt(10.0))))}},
        {"direction points; no vector moves nowhere", {},
         "local x, y = VwMathMoveDirectionPoint(5, 10)  local u, v = VwMathMoveDirectionPoint(0/0, 10)\n"
         "TestReport(x, y, u, v, VwMathMoveDirectionPoint(9, 100))",
         {num(0), num(0), num(0), num(0), num(f(diagonal100)), num(f(-diagonal100))}},
    });
}

TEST(MathFunctions, RandomDrawsFromTheGameSourceAsItsTwinDoes)
{
    struct Case {
        const char* lua;
        u32 n;
    };
    // For 2^30 + 1 the divisor is 3, so a quotient can reach 1431655765, beyond the limit, and the
    // final modulo matters. For 3, the largest draw gives a quotient of 3, which the modulo brings
    // back to 0.
    for (const Case c : {Case{"TestReport(VwMathRandom(3))", 3}, Case{"TestReport(VwMathRandom(2^30 + 1))", (1u << 30) + 1},
                         Case{"TestReport(VwMathRandom(1))", 1}}) {
        SCOPED_TRACE(c.lua);
        ScriptApiHarness world;
        // Seeding after the harness is built keeps anything its construction might draw out of the
        // comparison with the twin.
        g_random.seed(97);
        CRandom twin(97);
        const u32 expected = (twin.random() / (4294967295u / c.n)) % c.n;
        const std::vector<Report>& reports = world.run(c.lua);
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(expected)});
        // Exactly one value was drawn.
        EXPECT_EQ(g_random.random(), twin.random());
    }
    // A limit of 0, a negative one or none at all answers 0 before any draw. The twin is not
    // advanced here, so its first value must still be the game source's next one.
    for (const char* lua : {"TestReport(VwMathRandom(0), VwMathRandom(-5), VwMathRandom())"}) {
        ScriptApiHarness world;
        g_random.seed(97);
        CRandom twin(97);
        const std::vector<Report>& reports = world.run(lua);
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(0), num(0), num(0)});
        EXPECT_EQ(g_random.random(), twin.random()); // nothing drawn
    }
}
