#include "script_api/ScriptConstants.h"

#include "framework/Script/CScriptHost.h"

void registerScriptConstants()
{
    if (!g_scriptHost)
        return;
    std::vector<ScriptConstantEntry>& list = g_scriptHost->constantList();
    list.clear();
    g_scriptHost->addFunction(list, {nullptr, -1});
}
