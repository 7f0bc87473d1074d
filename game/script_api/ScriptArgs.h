#pragma once
// How every script function reads its arguments and pushes its results.
//
// Arguments are read by position; a position the script did not pass reads
// as nil. Nothing is ever refused: a value that is not a number reads as 0,
// a value that is not a string or a number gives no text. A script function
// reads what it needs, clears the stack (lua_settop(L, 0)), acts, pushes its
// results first to last and returns their count, which never depends on the
// game's state. Natives are noexcept and never raise a Lua error: scripts
// cannot catch either, and an exception must not unwind through Lua's C.

#include "Core/Types.h"
#include "framework/WorldInterface/CharacterType.h"

#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCharacter;
class CMap;

// The number at `index` as lua_tonumber reads it: numbers as they are,
// strings that convert (decimal or hexadecimal, spaces around allowed)
// converted, everything else 0.
double argNumber(lua_State* L, int index);

// Truncation toward zero to 32 bits; NaN and anything outside the signed
// 32-bit range give -2147483648. Every float-to-integer step of a script
// function goes through this.
i32 truncToI32(double value);
// A 64-bit result stored in a 32-bit field: -2147483648 when it does not fit.
i32 fitI32(i64 value);

i32 argInt(lua_State* L, int index);
f32 argFloat(lua_State* L, int index);

// The three ways a flag is read; each function says which one it uses.
bool argFlagAboveZero(lua_State* L, int index);   // the integer > 0 (0.5 is not set)
bool argFlagNonZero(lua_State* L, int index);     // the integer != 0
bool argNumberAboveZero(lua_State* L, int index); // the number > 0 before truncation (0.5 is set)

// The text at `index` as lua_tolstring gives it (a number becomes its "%.14g"
// text on the stack), copied, so it outlives the cleared stack; nothing for
// nil, booleans, tables and missing arguments. No text is not "".
std::optional<std::string> argText(lua_State* L, int index);

// Up to `count` texts from position `first` on, ending before the first
// position without text (nil, a boolean, a missing argument): what follows
// one is never used. A count far beyond the arguments costs nothing.
std::vector<std::string> argTexts(lua_State* L, int first, i32 count);

// A duration in script frames (30 per second) in game frames:
// trunc(float(frame rate) / 30 x n), in single precision.
i32 scriptFrames(i32 n);

void pushNumber(lua_State* L, double value);
// Predicates push 0 or 1, never a Lua boolean.
void pushFlag(lua_State* L, bool value);
// Nil for a missing text.
void pushText(lua_State* L, const char* text);

// The script manager's current object and current map, locked for one call;
// empty when the stack is empty, the entry was pushed empty or the object is
// gone.
std::shared_ptr<CCharacter> lockCurrentObject();
// The character of that kind and id, or the current object for id -1.
std::shared_ptr<CCharacter> lockCharacterOrCurrent(CharacterType type, i32 id);
std::shared_ptr<CMap> lockCurrentMap();
