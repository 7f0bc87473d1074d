#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwMapSetScroll to VwMapSetCameraZoomFrame: the current area's scroll and
// how it moves, the followed character with its look-ahead and clamps, and
// the zoom.
ScriptFunctionTable mapCameraFunctions();
