#include "script_api/CScriptApiMath.h"

void CScriptApiMath::registerFunctions() {}
