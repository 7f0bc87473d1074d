#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterIsGhostLightHit to VwCharacterSetReactionGarbagePattern: the
// player's stamina, an enemy's discovery of the player, the player's hiding
// and its count, a character's event ids and voluntary events, and two
// per-character parameters.
ScriptFunctionTable characterStaminaFunctions();
