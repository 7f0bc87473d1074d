#include "script_api/CScriptApiCharacter.h"

void CScriptApiCharacter::registerFunctions() {}
