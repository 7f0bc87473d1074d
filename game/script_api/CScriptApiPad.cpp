#include "script_api/CScriptApiPad.h"

void CScriptApiPad::registerFunctions() {}
