#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwSoundPlay to VwSoundFadeBgmVolume: sound effects, positional sounds,
// loops and their fades, the environmental loop and the music.
ScriptFunctionTable soundFunctions();
