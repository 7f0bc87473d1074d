#pragma once
// A family whose module does not register it yet (all of a family's names or
// none): its table added to the test world's function list by hand, ahead of
// the terminator, so the rows can call it.

#include "framework/Script/CScriptHost.h"
#include "script_api/ScriptFunctionTable.h"

namespace scriptapitest {

inline void addUnregisteredFunctions(ScriptFunctionTable table)
{
    std::vector<ScriptFunctionEntry>& list = g_scriptHost->functionList();
    list.insert(list.end() - 1, table.begin(), table.end());
}

} // namespace scriptapitest
