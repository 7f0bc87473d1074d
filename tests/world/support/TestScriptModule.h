#pragma once
// Script functions for the world tests, in place of the script API: they act
// on the script manager's current object as the real character functions do,
// and leave marks the tests read back.
//
//   TestSetState(n)            the current object's state
//   TestSetVariable(k, v)      a character variable
//   TestMark(n)                appends (current object's kind, id, number, n) to marks
//   TestChangeResourceId(no)   a new number with a full reset, its script
//                              prepared and the initialize scripts run
//   TestRemove(type, id)       CCharacterMgr::remove
//   TestRemoveSelf()           removes the current object
//   TestPutItem(no, n, x, y)   CCharacterMgr::putItem; answers the id
//   TestCount()                bumps the current object's variable 0 and answers it

#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <lua.hpp>
#include <memory>
#include <vector>

namespace worldtest {

struct ScriptMark {
    i32 type;
    i32 id;
    i32 resourceId;
    i32 value;
    bool operator==(const ScriptMark&) const = default;
};

inline std::vector<ScriptMark>& marks()
{
    static std::vector<ScriptMark> list;
    return list;
}

inline std::shared_ptr<CCharacter> currentObject()
{
    return g_scriptMgr ? g_scriptMgr->getCurrentObject().lock() : nullptr;
}

inline i32 intArg(lua_State* L, int index) { return i32(luaL_checknumber(L, index)); }

inline int testSetState(lua_State* L)
{
    if (auto c = currentObject())
        c->state = intArg(L, 1);
    return 0;
}

inline int testSetVariable(lua_State* L)
{
    if (auto c = currentObject())
        c->setVariable(intArg(L, 1), intArg(L, 2));
    return 0;
}

inline int testMark(lua_State* L)
{
    const auto c = currentObject();
    marks().push_back(
        {c ? i32(c->type) : -1, c ? c->id : -1, c ? c->resourceId : -1, intArg(L, 1)});
    return 0;
}

inline int testChangeResourceId(lua_State* L)
{
    const auto c = currentObject();
    if (!c || !g_charMgr)
        return 0;
    c->setResourceId(intArg(L, 1));
    c->runScript();
    g_charMgr->runInitScripts();
    return 0;
}

inline int testRemove(lua_State* L)
{
    if (g_charMgr)
        g_charMgr->remove(CharacterType(intArg(L, 1)), intArg(L, 2));
    return 0;
}

inline int testRemoveSelf(lua_State*)
{
    if (const auto c = currentObject(); c && g_charMgr)
        g_charMgr->remove(c->type, c->id);
    return 0;
}

inline int testPutItem(lua_State* L)
{
    const i32 id = g_charMgr ? g_charMgr->putItem(intArg(L, 1), intArg(L, 2), f32(luaL_checknumber(L, 3)),
                                   f32(luaL_checknumber(L, 4)))
                             : -1;
    lua_pushnumber(L, id);
    return 1;
}

inline int testCount(lua_State* L)
{
    const auto c = currentObject();
    lua_pushnumber(L, c ? ++c->variables[0] : 0);
    return 1;
}

// Before the host makes its first state: states take the globals they are made with.
inline void registerTestScriptModule(CScriptHost& host)
{
    const ScriptFunctionEntry entries[] = {
        {"TestSetState", &testSetState},
        {"TestSetVariable", &testSetVariable},
        {"TestMark", &testMark},
        {"TestChangeResourceId", &testChangeResourceId},
        {"TestRemove", &testRemove},
        {"TestRemoveSelf", &testRemoveSelf},
        {"TestPutItem", &testPutItem},
        {"TestCount", &testCount},
    };
    for (const ScriptFunctionEntry& entry : entries)
        host.addFunction(host.functionList(), entry);
}

} // namespace worldtest
