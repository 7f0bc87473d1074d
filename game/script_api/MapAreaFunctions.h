#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwMapIsInitialized to VwMapSetNotDrawLoadingFlag: the area change request,
// the restart point, resetting, replacing and restreaming the current area,
// its cut-scene triggers and the map holder's script flags.
ScriptFunctionTable mapAreaFunctions();
