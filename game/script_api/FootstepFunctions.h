#pragma once

#include "script_api/ScriptFunctionTable.h"

// The footstep functions of the sound family: steps chosen by the area and
// the ground under a character, the player's paced steps with their count,
// footstep tasks handed to characters, and the water test.
ScriptFunctionTable footstepFunctions();
