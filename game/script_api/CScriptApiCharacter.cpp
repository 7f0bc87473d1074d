#include "script_api/CScriptApiCharacter.h"

#include "script_api/CharacterIdentityFunctions.h"
#include "script_api/CharacterLoadingFunctions.h"
#include "script_api/CharacterPlacingFunctions.h"
#include "script_api/CharacterScreenLoopFunctions.h"
#include "script_api/CharacterSearchFunctions.h"
#include "script_api/CharacterVisibilityFunctions.h"

void CScriptApiCharacter::registerFunctions()
{
    appendScriptFunctions(characterIdentityFunctions());
    appendScriptFunctions(characterLoadingFunctions());
    appendScriptFunctions(characterScreenLoopFunctions());
    appendScriptFunctions(characterSearchFunctions());
    appendScriptFunctions(characterPlacingFunctions());
    appendScriptFunctions(characterVisibilityFunctions());
}
