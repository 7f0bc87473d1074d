#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSet to VwCharacterSetAnimationFramePreserve: the current
// object's character number and animation file, loaded in steps a script
// waits on, the direction it faces and the animation it plays.
ScriptFunctionTable characterLoadingFunctions();
