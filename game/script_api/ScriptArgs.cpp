/*
 * Converts between Lua stack slots and the game's own types. Integer arguments pass through
 * argNumber and then truncToI32, so a missing one ends as 0 and one out of range as the i32
 * minimum. Text is copied out of Lua, durations are scaled to the current frame rate, and the lock
 * functions return shared pointers that keep an object alive while the caller works on it.
 */
#include "script_api/ScriptArgs.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <cmath>
#include <limits>

namespace {

// Marks a value that does not fit, but it is also a legal i32, so seeing it does not prove an
// overflow.
constexpr i32 kInvalidI32 = std::numeric_limits<i32>::min();

} // namespace

namespace {

// Positions past the passed arguments are nil; they are never looked up, so
// a position far beyond the stack costs nothing and reads nothing.
bool passed(lua_State* L, int index) { return index >= 1 && index <= lua_gettop(L); }

} // namespace

double argNumber(lua_State* L, int index)
{
    if (!passed(L, index))
        return 0.0;
    int isNumber = 0;
    const lua_Number v = lua_tonumberx(L, index, &isNumber);
    return isNumber ? double(v) : 0.0;
}

i32 truncToI32(double value)
{
    // The open interval keeps -2147483648.5 (which truncates to the minimum)
    // and drops 2147483648.0; NaN fails both comparisons.
    if (value > -2147483649.0 && value < 2147483648.0)
        return i32(value);
    return kInvalidI32;
}

i32 fitI32(i64 value)
{
    if (value < std::numeric_limits<i32>::min() || value > std::numeric_limits<i32>::max())
        return kInvalidI32;
    return i32(value);
}

i32 argInt(lua_State* L, int index) { return truncToI32(argNumber(L, index)); }

f32 argFloat(lua_State* L, int index) { return f32(argNumber(L, index)); }

// 3000000000 does not fit, becomes the i32 minimum and reads as not set here, while argFlagNonZero
// and argNumberAboveZero read it as set.
bool argFlagAboveZero(lua_State* L, int index) { return argInt(L, index) > 0; }

bool argFlagNonZero(lua_State* L, int index) { return argInt(L, index) != 0; }

bool argNumberAboveZero(lua_State* L, int index) { return argNumber(L, index) > 0.0; }

std::optional<std::string> argText(lua_State* L, int index)
{
    if (!passed(L, index))
        return std::nullopt;
    size_t length = 0;
    const char* text = lua_tolstring(L, index, &length);
    if (!text)
        return std::nullopt;
    // Built with the length, so zero bytes inside the Lua string are kept.
    return std::string(text, length);
}

std::vector<std::string> argTexts(lua_State* L, int first, i32 count)
{
    std::vector<std::string> texts;
    // Counted in 64 bits so that first + i cannot overflow; a count of 0 or less gives an empty
    // list.
    for (i64 i = 0; i < count; ++i) {
        const i64 position = i64(first) + i;
        if (position > lua_gettop(L))
            break;
        std::optional<std::string> text = argText(L, int(position));
        if (!text)
            break;
        texts.push_back(std::move(*text));
    }
    return texts;
}

i32 scriptFrames(i32 n)
{
    // At 60 frames per second the factor is 2, so 15 script frames become 30; at 50, one script
    // frame becomes 1.67 and truncates to 1.
    const f32 factor = f32(g_frameRate.load()) / 30.0f;
    return truncToI32(double(factor * f32(n)));
}

void pushNumber(lua_State* L, double value) { lua_pushnumber(L, lua_Number(value)); }

void pushFlag(lua_State* L, bool value) { lua_pushnumber(L, value ? 1 : 0); }

void pushText(lua_State* L, const char* text)
{
    if (text)
        lua_pushstring(L, text);
    else
        lua_pushnil(L);
}

std::shared_ptr<CCharacter> lockCurrentObject()
{
    return g_scriptMgr ? g_scriptMgr->getCurrentObject().lock() : nullptr;
}

std::shared_ptr<CCharacter> lockCharacterOrCurrent(CharacterType type, i32 id)
{
    // Tested before the type is used, so with -1 the type has no effect.
    if (id == -1)
        return lockCurrentObject();
    return g_charMgr ? g_charMgr->get(type, id) : nullptr;
}

std::shared_ptr<CMap> lockCurrentMap() { return g_scriptMgr ? g_scriptMgr->getCurrentMap().lock() : nullptr; }
