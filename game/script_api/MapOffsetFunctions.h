#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwMapSetCameraPosOffsetX to VwMapSetShakeParameter: the current area's
// camera position offset and its shake.
ScriptFunctionTable mapOffsetFunctions();
