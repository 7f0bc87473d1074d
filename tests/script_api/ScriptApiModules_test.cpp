/*
 * Checks the factory that turns a module id into a script API module, and the registration a
 * script manager performs through g_scriptApiHooks. The first test calls the factory directly; the
 * second fills the hooks, constructs a manager and reads the lists it left in the host. Host and
 * hooks are globals, so the second test clears both before it ends.
 */
#include "script_api/ScriptApiModules.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/CScriptApiCharacter.h"
#include "script_api/CScriptApiDraw.h"
#include "script_api/CScriptApiEvent.h"
#include "script_api/CScriptApiGameData.h"
#include "script_api/CScriptApiGimmick.h"
#include "script_api/CScriptApiItem.h"
#include "script_api/CScriptApiMap.h"
#include "script_api/CScriptApiMath.h"
#include "script_api/CScriptApiPad.h"
#include "script_api/CScriptApiScriptDemo.h"
#include "script_api/CScriptApiSound.h"
#include "script_api/CScriptApiTask.h"
#include "script_api/ScriptConstants.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

namespace {

TEST(ScriptApiModules, EachIdMakesItsFamilysModule)
{
    const std::type_index expected[] = {typeid(CScriptApiTask), typeid(CScriptApiCharacter), typeid(CScriptApiPad),
        typeid(CScriptApiSound), typeid(CScriptApiMap), typeid(CScriptApiMath), typeid(CScriptApiItem),
        typeid(CScriptApiGimmick), typeid(CScriptApiEvent), typeid(CScriptApiDraw), typeid(CScriptApiScriptDemo),
        typeid(CScriptApiGameData)};
    // A new id without an entry here fails to compile, which also keeps expected[i] in range.
    static_assert(std::size(expected) == size_t(ScriptApiModuleId::Count));
    for (i32 i = 0; i < i32(ScriptApiModuleId::Count); ++i) {
        std::unique_ptr<CScriptApiModule> module(makeScriptApiModule(ScriptApiModuleId(i)));
        ASSERT_NE(module, nullptr) << i;
        // Dereferencing makes typeid name the object's own class, so two swapped ids fail here.
        EXPECT_EQ(std::type_index(typeid(*module)), expected[i]) << i;
    }
    EXPECT_EQ(makeScriptApiModule(ScriptApiModuleId::Count), nullptr);
}

TEST(ScriptApiModules, TheManagerRegistersThroughTheHooks)
{
    g_frameRate = 60;
    g_scriptHost = new CScriptHost;
    // Seeded so that appending would show: STALE would be in front and the size 172.
    g_scriptHost->addFunction(g_scriptHost->constantList(), {"STALE", 5});
    g_scriptApiHooks.makeModule = &makeScriptApiModule;
    g_scriptApiHooks.registerConstants = &registerScriptConstants;
    {
        // Registration happens in this constructor, so host and hooks must be set by now; the
        // inner scope ends the manager before its host is deleted.
        CScriptMgr mgr;
        // The host's own functions come first; the names test checks the rest.
        ASSERT_GE(g_scriptHost->functionList().size(), 7u);
        EXPECT_STREQ(g_scriptHost->functionList()[0].name, "Wait");
        EXPECT_STREQ(g_scriptHost->functionList()[6].name, "Include");
        // The constant list is rebuilt from empty and ends with its terminator.
        const std::vector<ScriptConstantEntry>& constants = g_scriptHost->constantList();
        // 170 named constants and the terminator.
        ASSERT_EQ(constants.size(), 171u);
        EXPECT_STREQ(constants.front().name, "VW_TASK_TITLE");
        EXPECT_EQ(constants.back().name, nullptr);
        EXPECT_EQ(constants.back().value, -1);
    }
    g_scriptApiHooks = ScriptApiHooks();
    delete g_scriptHost;
    g_scriptHost = nullptr;
    registerScriptConstants(); // without a host: nothing
}

} // namespace
