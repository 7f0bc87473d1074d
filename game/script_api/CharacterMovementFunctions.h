#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterMove to VwCharacterMoveDirection: the current object's move
// tasks (relative, absolute, toward a character, in a facing, in height,
// pushing and pulling what it carries) and the steps toward a light, a found
// target or a point, straight or along the main player's trail.
ScriptFunctionTable characterMovementFunctions();
