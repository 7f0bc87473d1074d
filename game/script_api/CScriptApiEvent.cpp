#include "script_api/CScriptApiEvent.h"

void CScriptApiEvent::registerFunctions() {}
