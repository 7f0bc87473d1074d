/*
 * Clears the stack and returns zero results, whatever was passed.
 */
#include "framework/Script/ScriptNoOp.h"

int scriptNoOp(lua_State* L)
{
    lua_settop(L, 0);
    return 0;
}
