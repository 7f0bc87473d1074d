#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetMainPlayerId to VwCharacterGetState: the main player, the
// current-object stack, the character the main player carries and the
// current object's state.
ScriptFunctionTable characterIdentityFunctions();
