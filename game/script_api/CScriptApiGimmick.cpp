#include "script_api/CScriptApiGimmick.h"

void CScriptApiGimmick::registerFunctions() {}
