#include "script_api/CScriptApiCharacter.h"

#include "script_api/CharacterCheckIconFunctions.h"
#include "script_api/CharacterGhostLightFunctions.h"
#include "script_api/CharacterIdentityFunctions.h"
#include "script_api/CharacterLoadingFunctions.h"
#include "script_api/CharacterPlayerParamFunctions.h"
#include "script_api/CharacterScreenLoopFunctions.h"

void CScriptApiCharacter::registerFunctions()
{
    appendScriptFunctions(characterIdentityFunctions());
    appendScriptFunctions(characterLoadingFunctions());
    appendScriptFunctions(characterScreenLoopFunctions());
    appendScriptFunctions(characterGhostLightFunctions());
    appendScriptFunctions(characterCheckIconFunctions());
    appendScriptFunctions(characterPlayerParamFunctions());
}
