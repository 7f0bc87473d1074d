/*
 * Compares the functions a script manager registers in the host with the table kScriptApiNames,
 * then counts the globals of a fresh Lua state. The fixture builds a host and manager for each
 * test, and the tests only read from them. A family of names may be absent as a whole but not in
 * part, and the exact totals are checked only once the whole table is registered.
 */
#include "ScriptApiNames.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/Script/CScriptHost.h"
#include "framework/Script/ScriptNoOp.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

using scriptapitest::kScriptApiNameCount;
using scriptapitest::kScriptApiNames;
using scriptapitest::ScriptApiName;

namespace {

// Compared index by index with the start of the function list, so the order matters.
constexpr const char* kHostNames[] = {"Wait", "Yield", "DebugPrintStr", "DebugPrintNum", "DebugPrint", "Exit", "Include"};
constexpr size_t kHostCount = std::size(kHostNames);

const ScriptApiName* findName(const char* name)
{
    for (const ScriptApiName& n : kScriptApiNames)
        if (std::strcmp(n.name, name) == 0)
            return &n;
    return nullptr;
}

class ScriptApiNames : public ::testing::Test {
protected:
    // The manager registers while it is constructed, so the host and the hooks have to be in place
    // first.
    void SetUp() override
    {
        g_frameRate = 60;
        g_scriptHost = new CScriptHost;
        g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
        g_scriptMgr = new CScriptMgr;
    }
    void TearDown() override
    {
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
        g_scriptApiHooks = ScriptApiHooks();
        delete g_scriptHost;
        g_scriptHost = nullptr;
    }

    lua_CFunction native(const char* name) const
    {
        // A terminator entry has a null name, which strcmp must not be given.
        for (const ScriptFunctionEntry& e : g_scriptHost->functionList())
            if (e.name && std::strcmp(e.name, name) == 0)
                return e.function;
        return nullptr;
    }
};

} // namespace

TEST_F(ScriptApiNames, EveryRegisteredNameIsKnownOnceInItsModulesRunAndFamiliesAreWhole)
{
    const std::vector<ScriptFunctionEntry>& list = g_scriptHost->functionList();
    ASSERT_GE(list.size(), kHostCount);
    for (size_t i = 0; i < kHostCount; ++i)
        EXPECT_STREQ(list[i].name, kHostNames[i]);

    std::map<std::string, int> seen;
    std::map<std::string, int> registeredPerFamily;
    // Below the first module id, 0, so the first entry passes the order check.
    i32 module = -1;
    for (size_t i = kHostCount; i < list.size(); ++i) {
        ASSERT_NE(list[i].name, nullptr) << i;
        ASSERT_NE(list[i].function, nullptr) << list[i].name;
        const ScriptApiName* known = findName(list[i].name);
        // Stops the test here, since known is dereferenced below.
        ASSERT_NE(known, nullptr) << list[i].name << " is not a script API name";
        EXPECT_EQ(++seen[known->name], 1) << known->name << " registered twice";
        // Module ids may repeat or rise but not fall: 0, 0, 1 passes, while 0, 1, 0 fails at the
        // third entry.
        EXPECT_GE(i32(known->module), module) << known->name << " outside its module's run";
        module = i32(known->module);
        ++registeredPerFamily[known->family];
    }

    std::map<std::string, int> familySize;
    for (const ScriptApiName& n : kScriptApiNames)
        ++familySize[n.family];
    for (const auto& [family, size] : familySize) {
        // A family with nothing registered gets a 0 here, which the check accepts.
        const int registered = registeredPerFamily[family];
        EXPECT_TRUE(registered == 0 || registered == size)
            << family << ": " << registered << " of " << size << " names registered";
    }

    // With a family absent, the totals below would not hold.
    if (seen.size() < kScriptApiNameCount)
        return;
    // The 7 host functions and 531 script API names.
    EXPECT_EQ(list.size(), 538u);
    // A fresh state of a host that has nothing of the tests' own.
    CScriptHost::ContextRef context = g_scriptHost->createContext();
    lua_State* L = context->luaState();
    int functions = 0;
    int numbers = 0;
    int others = 0;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    // lua_next replaces the key with the next key and its value; popping only the value leaves the
    // key for the following call. At the end it leaves just the table, popped after the loop.
    while (lua_next(L, -2) != 0) {
        const int type = lua_type(L, -1);
        (type == LUA_TFUNCTION ? functions : type == LUA_TNUMBER ? numbers : others) += 1;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Equal to the list's size, so no entry overwrote another's global.
    EXPECT_EQ(functions, 538);
    EXPECT_EQ(numbers, 170);
    // A standard library would show up here through its tables.
    EXPECT_EQ(others, 0);
}

TEST_F(ScriptApiNames, SharedNativesServeBothNames)
{
    struct Pair {
        const char* first;
        const char* second;
    };
    for (const Pair p : {Pair{"VwItemGetItemPageResult", "VwMapGetJizoWarpResult"},
                         Pair{"VwCharacterSetHitRadius", "VwCharacterSetHitRadiuVwCharacterGetAITypes"}}) {
        // Names not registered are skipped, as the test above allows whole families to be absent.
        if (native(p.first) && native(p.second)) {
            EXPECT_EQ(native(p.first), native(p.second)) << p.first;
        }
    }
    for (const char* name : {"VwGameDataDispNoSpaceMessage", "VwItemUpdateKeyItem"}) {
        if (native(name)) {
            EXPECT_EQ(native(name), &scriptNoOp) << name;
        }
    }
    // This name occurs only as the tail of the longer one above, not as a function of its own.
    EXPECT_EQ(native("VwCharacterGetAITypes"), nullptr);
}
