#pragma once
// The script API as the script manager makes it: one module per family, and
// the script constants. The game's main installs both in g_scriptApiHooks.

#include "framework/ScriptMgr/ScriptApiHooks.h"

// A new module of that family; null for an id outside the twelve.
CScriptApiModule* makeScriptApiModule(ScriptApiModuleId id);
