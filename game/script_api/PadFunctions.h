#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwPadIsDown to VwPadMouseIsClickItemCheckIcon: the input actions by script
// input number, the right stick, the mouse buttons and the check-icon button.
ScriptFunctionTable padFunctions();
