#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetStrap to VwCharacterSetBelongLayer: the current object's
// strap, its moving mark and the moving character near it, the item an enemy
// reacts to, whether it is near the view, the light that lights it, and a
// few values of its own.
ScriptFunctionTable characterStrapFunctions();
