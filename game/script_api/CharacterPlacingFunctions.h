#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterPut to VwCharacterSendVariable: characters made, placed and
// marked for removal, and an event, wander points or variables handed from
// the current object to another character.
ScriptFunctionTable characterPlacingFunctions();
