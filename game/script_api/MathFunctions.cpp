// Arithmetic for scripts, computed as the game's own code computes it: single
// precision throughout, sine, cosine and square roots taken in double
// precision and rounded back. Angles are degrees from straight down (+y)
// toward the left.
#include "script_api/MathFunctions.h"

#include "Core/Random/CRandom.h"
#include "framework/Data/DirectionCodes.h"
#include "script_api/ScriptArgs.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr f32 kDegreesToRadians = 0.017453292f;
constexpr f32 kPi = 3.1415927f;

// Clockwise on the screen from up.
constexpr std::array<i32, 8> kDirectionRing = {8, 9, 6, 3, 2, 1, 4, 7};

f32 radians(i32 degrees) { return f32(degrees) * kDegreesToRadians; }
f32 cosine(f32 radians) { return f32(std::cos(double(radians))); }
f32 sine(f32 radians) { return f32(std::sin(double(radians))); }

int VwMathSqrt(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    const f32 sum = x * x + y * y;
    pushNumber(L, f32(std::sqrt(double(sum))));
    return 1;
}

int VwMathRandom(lua_State* L) noexcept
{
    const i32 n = argInt(L, 1);
    lua_settop(L, 0);
    if (n <= 0) {
        pushNumber(L, 0);
        return 1;
    }
    // r / q can reach n for the top few values of r; the mod folds those
    // onto the lowest results, as the game always did.
    const u32 q = 4294967295u / u32(n);
    const u32 r = g_random.random();
    pushNumber(L, (r / q) % u32(n));
    return 1;
}

int VwMathCirclePos(lua_State* L) noexcept
{
    const f32 radius = argFloat(L, 1);
    const f32 theta = radians(argInt(L, 2));
    lua_settop(L, 0);
    pushNumber(L, radius * cosine(theta));
    pushNumber(L, radius * sine(theta));
    return 2;
}

int VwMathVectorRotate(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    const f32 theta = radians(argInt(L, 3));
    lua_settop(L, 0);
    const f32 c = cosine(theta);
    const f32 s = sine(theta);
    pushNumber(L, x * c - y * s);
    pushNumber(L, x * s + y * c);
    return 2;
}

int VwMathDirectionToDegree(lua_State* L) noexcept
{
    const i32 code = argInt(L, 1);
    lua_settop(L, 0);
    pushNumber(L, getDirAngle(code));
    return 1;
}

int VwMathVectorToDegree(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    const f32 a = f32(std::atan2(-double(x), double(y)));
    const i32 v = truncToI32(double(a * -180.0f / kPi));
    // 64 bits: a NaN vector truncates to the 32-bit minimum.
    pushNumber(L, double((360 - i64(v)) % 360));
    return 1;
}

// The number with the digit at `position` (1 the units) replaced. Worked in
// 64-bit integers: the powers of ten stay exact, and from position 11 on,
// beyond any 32-bit number, the digits above are 0 and those below are the
// whole number.
i32 swapDigit(i32 number, i32 position, i32 digit)
{
    const i64 a = std::llabs(i64(number));
    i64 high = 0;
    i64 low = a;
    i64 q = 0;
    if (position <= 10) {
        i64 p = 1;
        for (i32 i = 0; i < position; ++i)
            p *= 10;
        q = p / 10;
        high = a / p * p;
        low = (a - high) % q;
    } else if (digit != 0) {
        return std::numeric_limits<i32>::min(); // digit x 10^10 or more does not fit
    }
    const i64 result = i64(digit) * q + high + low;
    return fitI32(number < 0 ? -result : result);
}

int VwMathNumberSwap(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const i32 position = argInt(L, 2);
    const i32 digit = argInt(L, 3);
    lua_settop(L, 0);
    const bool valid = position > 0 && digit >= 0 && digit <= 9;
    pushNumber(L, valid ? swapDigit(number, position, digit) : number);
    return 1;
}

int VwMathAddDirection(lua_State* L) noexcept
{
    const i32 code = argInt(L, 1);
    const i32 steps = argInt(L, 2) % 8; // keeps the sign: -9 turns one step back
    lua_settop(L, 0);
    i32 result = code;
    for (size_t i = 0; i < kDirectionRing.size(); ++i) {
        if (kDirectionRing[i] == code) {
            result = kDirectionRing[size_t((i32(i) + 8 + steps) % 8)];
            break;
        }
    }
    pushNumber(L, result);
    return 1;
}

int VwMathAbs(lua_State* L) noexcept
{
    const i64 x = argInt(L, 1);
    lua_settop(L, 0);
    pushNumber(L, double(x < 0 ? -x : x)); // 64 bits: the 32-bit minimum has no 32-bit negation
    return 1;
}

int VwMathSquareRoot(lua_State* L) noexcept
{
    const i32 x = argInt(L, 1);
    lua_settop(L, 0);
    pushNumber(L, x > 0 ? f32(std::sqrt(double(x))) : 0.0f);
    return 1;
}

int VwMathMoveDirectionPoint(lua_State* L) noexcept
{
    const i32 code = argInt(L, 1);
    const f32 distance = argFloat(L, 2);
    lua_settop(L, 0);
    // Codes without a vector (5, outside 1 to 9) move nowhere.
    const DirVector* found = getDirVector(code);
    const DirVector v = found ? *found : DirVector{0.0f, 0.0f};
    pushNumber(L, v.x * distance);
    pushNumber(L, v.y * distance);
    return 2;
}

constexpr ScriptFunctionEntry kMathFunctions[] = {
    {"VwMathSqrt", &VwMathSqrt},
    {"VwMathRandom", &VwMathRandom},
    {"VwMathCirclePos", &VwMathCirclePos},
    {"VwMathVectorRotate", &VwMathVectorRotate},
    {"VwMathDirectionToDegree", &VwMathDirectionToDegree},
    {"VwMathVectorToDegree", &VwMathVectorToDegree},
    {"VwMathNumberSwap", &VwMathNumberSwap},
    {"VwMathAddDirection", &VwMathAddDirection},
    {"VwMathAbs", &VwMathAbs},
    {"VwMathSquareRoot", &VwMathSquareRoot},
    {"VwMathMoveDirectionPoint", &VwMathMoveDirectionPoint},
};

} // namespace

ScriptFunctionTable mathFunctions() { return kMathFunctions; }
