#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetCheckIconTarget to VwCharacterIsPlayerLooked: what the
// interaction and heartbeat passes do next, and whether the main player and
// the current object face each other.
ScriptFunctionTable characterCheckIconFunctions();
