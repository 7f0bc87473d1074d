#include "script_api/CScriptApiMap.h"

void CScriptApiMap::registerFunctions() {}
