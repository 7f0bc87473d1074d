/*
 * Fills the math module from a single table of script functions.
 */
#include "script_api/CScriptApiMath.h"

#include "script_api/MathFunctions.h"

void CScriptApiMath::registerFunctions() { appendScriptFunctions(mathFunctions()); }
