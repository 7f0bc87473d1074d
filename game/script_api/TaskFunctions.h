#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwChangeTask, VwPause, VwGetPlayTime: the scene to change to, the pause
// request, the play time.
ScriptFunctionTable taskFunctions();
