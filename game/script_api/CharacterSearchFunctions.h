#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSearchPlayer to VwCharacterSearchUniqueByPositionAndDirect:
// characters and lights found by number, radius and facing, the positions
// and facings scripts read, and the current object's timed colour, alpha,
// scale and turn.
ScriptFunctionTable characterSearchFunctions();
