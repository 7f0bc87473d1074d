#include "script_api/CScriptApiSound.h"

void CScriptApiSound::registerFunctions() {}
