/*
 * Fills the gimmick module from a single table of script functions.
 */
#include "script_api/CScriptApiGimmick.h"

#include "script_api/GimmickFunctions.h"

void CScriptApiGimmick::registerFunctions() { appendScriptFunctions(gimmickFunctions()); }
