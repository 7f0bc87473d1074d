#include "script_api/CScriptApiGameData.h"

void CScriptApiGameData::registerFunctions() {}
