#include "script_api/CScriptApiMap.h"

#include "script_api/ItemFunctions.h"

void CScriptApiMap::registerFunctions() { appendScriptFunctions(warpResultFunctions()); }
