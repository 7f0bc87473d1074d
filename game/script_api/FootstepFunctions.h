#pragma once

#include "script_api/ScriptFunctionTable.h"

// The footstep functions of the sound family: steps chosen by the area and
// the ground under a character, the player's paced steps with their count,
// and the water test. VwSoundPlayerMoveSePlay and VwSoundCharacterMoveSePlay
// are not here yet: they hand characters a footstep motion task.
ScriptFunctionTable footstepFunctions();
