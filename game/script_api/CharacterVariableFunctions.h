#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetVariable to VwCharacterGetPayStaminaLift: a character's own
// script variables, the characters the area linked to it, and what the main
// player carries, how, and at what stamina cost.
ScriptFunctionTable characterVariableFunctions();
