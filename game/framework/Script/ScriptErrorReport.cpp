/*
 * Turns a failed call's error value into text and writes it to standard error as a single line.
 */
#include "framework/Script/ScriptErrorReport.h"

#include <cstdio>

void reportScriptError(const std::string& chunk, const std::string& function, const std::string& message)
{
    std::string line = "script error: chunk \"" + chunk + "\", function \"" + function + "\": " + message;
    // A Lua message may span several lines; flattening it keeps one report to one line.
    for (char& c : line)
        if (c == '\n' || c == '\r')
            c = ' ';
    line += '\n';
    std::fputs(line.c_str(), stderr);
}

std::string scriptErrorText(lua_State* L)
{
    if (lua_gettop(L) == 0)
        return "(no error value)";
    size_t length = 0;
    // Other types, such as tables or nil, have no direct text and are reported by type name.
    const char* text = lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER
                           ? lua_tolstring(L, -1, &length)
                           : nullptr;
    if (!text)
        return std::string("(error value of type ") + lua_typename(L, lua_type(L, -1)) + ")";
    return std::string(text, length);
}
