#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwCharacterSetItem to VwCharacterGetHitRadius: the item a character holds,
// the sight, reaction and hit parameters copied from the character and
// discover tables, the table's speeds, and the live and the recorded hit
// radius.
ScriptFunctionTable characterDatabaseFunctions();
