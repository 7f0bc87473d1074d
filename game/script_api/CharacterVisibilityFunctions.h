#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetVicinityMask to VwCharacterIsNearArea: how the current
// object shows against the darkness, and whether a character of a kind
// stands near it, near a point or inside a four-cornered area.
ScriptFunctionTable characterVisibilityFunctions();
