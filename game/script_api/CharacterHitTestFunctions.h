#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterCheckHitMap to VwCharacterCheckHitCharacter: where a planned
// step of the current object would end against the map, the gimmicks' boxes
// and the other characters, or whether it would touch them.
ScriptFunctionTable characterHitTestFunctions();
