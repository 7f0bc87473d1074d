#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwMathSqrt to VwMathMoveDirectionPoint: lengths, chance, rotation,
// directions and angles, one decimal digit, absolute value, square root.
ScriptFunctionTable mathFunctions();
