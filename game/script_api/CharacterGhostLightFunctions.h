#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterGhostLightMake to VwCharacterGhostLightGetBatteryState: the
// current object's carried light, and the main player's battery.
ScriptFunctionTable characterGhostLightFunctions();
