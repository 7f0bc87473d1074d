/*
 * Fills the cut-scene module from a single table of script functions.
 */
#include "script_api/CScriptApiScriptDemo.h"

#include "script_api/ScriptDemoFunctions.h"

void CScriptApiScriptDemo::registerFunctions() { appendScriptFunctions(scriptDemoFunctions()); }
