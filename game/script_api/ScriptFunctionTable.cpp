/*
 * Hands a family's function table to the script host, entry by entry.
 */
#include "script_api/ScriptFunctionTable.h"

#include "framework/Script/CScriptHost.h"

void appendScriptFunctions(ScriptFunctionTable table)
{
    if (!g_scriptHost)
        return;
    // Adds no terminating entry, unlike registerScriptConstants.
    for (const ScriptFunctionEntry& entry : table)
        g_scriptHost->addFunction(g_scriptHost->functionList(), entry);
}
