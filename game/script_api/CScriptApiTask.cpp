#include "script_api/CScriptApiTask.h"

void CScriptApiTask::registerFunctions() {}
