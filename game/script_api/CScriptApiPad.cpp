/*
 * Fills the pad module from a single table of script functions.
 */
#include "script_api/CScriptApiPad.h"

#include "script_api/PadFunctions.h"

void CScriptApiPad::registerFunctions() { appendScriptFunctions(padFunctions()); }
