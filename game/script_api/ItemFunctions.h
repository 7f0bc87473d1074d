#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwItemGain to VwItemGetItemPageResult: the player's counts per
// protagonist, gains with their notices, got flags, the part sets, the
// talisman rules, the consumable table, and the requests that open the item
// pages and the talisman screen.
ScriptFunctionTable itemFunctions();

// VwMapGetJizoWarpResult: the same native as VwItemGetItemPageResult, for
// the warp menu, which leaves its choice in the same place.
ScriptFunctionTable warpResultFunctions();
