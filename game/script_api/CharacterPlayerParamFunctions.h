#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterGetSpeedLift to VwCharacterGetMouseMove: the player's and the
// enemies' table parameters, the pushing and death settings, discovery of
// many enemies at once, the followers' warp, pursuers and the mouse's pull.
ScriptFunctionTable characterPlayerParamFunctions();
