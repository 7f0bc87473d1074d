#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetMapScrollMode to VwCharacterGetLoopSe: whether the current
// object scrolls with the map or takes its depth from z, and its one
// remembered loop sound.
ScriptFunctionTable characterScreenLoopFunctions();
