#include "script_api/CScriptApiDraw.h"

void CScriptApiDraw::registerFunctions() {}
