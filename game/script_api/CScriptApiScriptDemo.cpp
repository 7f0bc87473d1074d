#include "script_api/CScriptApiScriptDemo.h"

void CScriptApiScriptDemo::registerFunctions() {}
