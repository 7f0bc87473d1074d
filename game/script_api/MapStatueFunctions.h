#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwMapGetJizoIndex to VwMapPushUnUsedListAndDeleteCharacter: the current
// area's warp statues by position and by index, the map screen in warp mode
// and the pause menu opened from script, and a placed character taken away
// together with its placement.
ScriptFunctionTable mapStatueFunctions();
