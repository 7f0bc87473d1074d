#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterKillPlayer to VwCharacterHide: an enemy's reach and kills,
// marks by distance, the contact and containment regions, triggering
// gimmicks, items and item icons, and the thrown and hidden flags.
ScriptFunctionTable characterKillFunctions();
