#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwScriptDemoMake to VwScriptSetFakeItemGuide: cut-scenes made, linked,
// called and deleted, their variables, the temporary variables and the two
// menu requests (diary page, button guide).
ScriptFunctionTable scriptDemoFunctions();
