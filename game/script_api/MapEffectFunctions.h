#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwMapSetDarknessFilter to VwMapSetScrollViewFade: the current area's
// darkness filters, the darkness layer's mask and colour, the composite's
// switches, and the map manager's parallax scroll layers.
ScriptFunctionTable mapEffectFunctions();
