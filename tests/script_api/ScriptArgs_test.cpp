/*
 * Checks how Lua arguments become the C++ values that script functions work with, and how results
 * go back as Lua values. Each argument test builds a bare Lua state with one evaluated expression
 * on its stack, reads it through the arg functions and compares the answers with a table. The
 * other tests cover the i32 limits, the scaling of script frames by the global g_frameRate, and
 * the pushes. No script world is involved.
 */
#include "script_api/ScriptArgs.h"

#include "Core/Timer/VirtualVBlank.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

// The smallest i32 is the answer for a number that does not fit, NaN and the infinities included.
// It is also a value of its own, so -2^31 reads the same as an overflow.
constexpr i32 kInvalid = std::numeric_limits<i32>::min();

// A bare state with the value of `expression` as argument 1 (nothing for an
// empty expression: the argument is missing).
class Args {
public:
    explicit Args(const std::string& expression) : L(luaL_newstate())
    {
        if (expression.empty())
            return;
        const std::string chunk = "return " + expression;
        // A chunk that fails to load or run leaves its error message on top of the stack, where
        // the failure text picks it up.
        if (luaL_loadstring(L, chunk.c_str()) != LUA_OK || lua_pcall(L, 0, 1, 0) != LUA_OK)
            ADD_FAILURE() << expression << ": " << lua_tostring(L, -1);
    }
    ~Args() { lua_close(L); }
    // Not copyable, because a second owner would close the same state twice.
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;

    lua_State* const L;
};

} // namespace

TEST(ScriptArgs, NumbersIntegersFloatsAndTextsReadAsLuaConvertsThem)
{
    struct Case {
        const char* expression;
        i32 integer;
        f32 real;
        std::optional<std::string> text;
    };
    // Fractions are cut toward zero (2.9 to 2, -2.9 to -2), while booleans and tables give 0 and
    // no text. 2^31 - 1 is exact as an i32, but the nearest f32 is 2147483648.
    const Case cases[] = {
        {"", 0, 0.0f, std::nullopt},
        {"nil", 0, 0.0f, std::nullopt},
        {"'12'", 12, 12.0f, "12"},
        {"'0x10'", 16, 16.0f, "0x10"},
        {"' 7 '", 7, 7.0f, " 7 "},
        {"'abc'", 0, 0.0f, "abc"},
        {"''", 0, 0.0f, ""},
        {"true", 0, 0.0f, std::nullopt},
        {"false", 0, 0.0f, std::nullopt},
        {"{}", 0, 0.0f, std::nullopt},
        {"2.9", 2, 2.9f, "2.9"},
        {"-2.9", -2, -2.9f, "-2.9"},
        {"3e9", kInvalid, 3e9f, "3000000000"},
        {"-3e9", kInvalid, -3e9f, "-3000000000"},
        {"2^31", kInvalid, 2147483648.0f, "2147483648"},
        {"-2^31", -2147483647 - 1, -2147483648.0f, "-2147483648"}, // kept: it fits
        {"2^31 - 1", 2147483647, 2147483648.0f, "2147483647"},
        {"0/0", kInvalid, std::numeric_limits<f32>::quiet_NaN(), "nan"},
        {"1/0", kInvalid, std::numeric_limits<f32>::infinity(), "inf"},
        {"-1/0", kInvalid, -std::numeric_limits<f32>::infinity(), "-inf"},
        {"42", 42, 42.0f, "42"},
        {"1e15", kInvalid, 1e15f, "1e+15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expression);
        Args a(c.expression);
        EXPECT_EQ(argInt(a.L, 1), c.integer);
        // NaN is unequal to itself, so it needs a test of its own.
        if (std::isnan(c.real)) {
            EXPECT_TRUE(std::isnan(argFloat(a.L, 1)));
        } else {
            EXPECT_EQ(argFloat(a.L, 1), c.real);
        }
        // The text is a copy: it stays valid once the stack is cleared.
        const std::optional<std::string> text = argText(a.L, 1);
        lua_settop(a.L, 0);
        if (!std::isnan(c.real)) { // NaN's text is the C library's
            EXPECT_EQ(text, c.text);
        }
        // Positions past the passed ones read as nil.
        EXPECT_EQ(argInt(a.L, 2), 0);
        EXPECT_FALSE(argText(a.L, 2).has_value());
    }
}

TEST(ScriptArgs, TheThreeFlagReadersDifferOnFractionsAndNegatives)
{
    struct Case {
        const char* expression;
        bool aboveZero;
        bool nonZero;
        bool numberAboveZero;
    };
    // 0.5 becomes the integer 0 for the first two readers, and only the third compares the number
    // itself. 3e9 becomes the minimum i32, which is not zero but not above zero either.
    for (const Case c : {Case{"0.5", false, false, true}, Case{"-1", false, true, false}, Case{"0", false, false, false},
                         Case{"1", true, true, true}, Case{"-0.5", false, false, false}, Case{"3e9", false, true, true}}) {
        SCOPED_TRACE(c.expression);
        Args a(c.expression);
        EXPECT_EQ(argFlagAboveZero(a.L, 1), c.aboveZero);
        EXPECT_EQ(argFlagNonZero(a.L, 1), c.nonZero);
        EXPECT_EQ(argNumberAboveZero(a.L, 1), c.numberAboveZero);
    }
}

TEST(ScriptArgs, ResultsFitTheirFieldOrBecomeTheMinimum)
{
    EXPECT_EQ(fitI32(2147483647), 2147483647);
    EXPECT_EQ(fitI32(-2147483648LL), kInvalid);
    EXPECT_EQ(fitI32(2147483648LL), kInvalid);
    EXPECT_EQ(fitI32(-2147483649LL), kInvalid);
    // Cutting the fraction gives exactly -2^31, which is the minimum anyway.
    EXPECT_EQ(truncToI32(-2147483648.5), kInvalid);
    EXPECT_EQ(truncToI32(-0.99), 0);
}

TEST(ScriptArgs, ScriptFramesScaleByTheFrameRateInSinglePrecision)
{
    struct Case {
        u32 frameRate;
        i32 n;
        i32 frames;
    };
    // The factor is the frame rate over 30: 15 frames at 60 give 30, 3 at 120 give 12. One frame
    // at 45 stays 1, so a half is not rounded up, and doubling the largest i32 gives the minimum.
    for (const Case c : {Case{60, 15, 30}, Case{60, -1, -2}, Case{30, 7, 7}, Case{120, 3, 12}, Case{45, 1, 1},
                         Case{60, 2147483647, kInvalid}}) {
        g_frameRate = c.frameRate;
        EXPECT_EQ(scriptFrames(c.n), c.frames) << c.frameRate << " " << c.n;
    }
    // The rate is a global that outlives the test, so it must not stay at the last case's value.
    g_frameRate = 60;
}

TEST(ScriptArgs, PredicatesPushNumbersAndMissingTextsPushNil)
{
    Args a("");
    pushFlag(a.L, true);
    pushFlag(a.L, false);
    pushText(a.L, nullptr);
    pushText(a.L, "x");
    ASSERT_EQ(lua_gettop(a.L), 4);
    // The type matters because Lua counts the number 0 as true: a script has to compare a flag
    // with 0 or 1 instead of testing it directly.
    EXPECT_EQ(lua_type(a.L, 1), LUA_TNUMBER);
    EXPECT_EQ(lua_tonumber(a.L, 1), 1.0);
    EXPECT_EQ(lua_tonumber(a.L, 2), 0.0);
    EXPECT_EQ(lua_type(a.L, 3), LUA_TNIL);
    EXPECT_STREQ(lua_tostring(a.L, 4), "x");
}
