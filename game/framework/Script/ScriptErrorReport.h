#pragma once

#include <lua.hpp>
#include <string>

// Script errors are otherwise invisible (the protected calls and the
// coroutines swallow them), so each one is written to standard error as one
// line naming the chunk and the function. Not through the log: its error
// level ends the program, and a broken script must not end the game.
void reportScriptError(const std::string& chunk, const std::string& function, const std::string& message);

// The error value on the top of L as text, copied (the caller clears the stack after).
std::string scriptErrorText(lua_State* L);
