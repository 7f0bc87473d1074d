#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwGameDataTrophyUnlock to VwGameDataCountInitThrowingObject: achievements
// unlocked by scripts or after a number of deeds, and four plain counters.
ScriptFunctionTable trophyFunctions();
