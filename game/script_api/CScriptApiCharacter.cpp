#include "script_api/CScriptApiCharacter.h"

#include "script_api/CharacterCurveRouteFunctions.h"
#include "script_api/CharacterIdentityFunctions.h"
#include "script_api/CharacterLoadingFunctions.h"
#include "script_api/CharacterMovementFunctions.h"
#include "script_api/CharacterScreenLoopFunctions.h"

void CScriptApiCharacter::registerFunctions()
{
    appendScriptFunctions(characterIdentityFunctions());
    appendScriptFunctions(characterLoadingFunctions());
    appendScriptFunctions(characterScreenLoopFunctions());
    appendScriptFunctions(characterMovementFunctions());
    appendScriptFunctions(characterCurveRouteFunctions());
}
