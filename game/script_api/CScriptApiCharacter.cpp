/*
 * Gathers the character script functions from their separate tables into one module. Each table
 * pairs a Lua name with its handler, so a new function in an existing group needs only an entry
 * there, while a new group needs its header and a line in registerFunctions.
 */
#include "script_api/CScriptApiCharacter.h"

#include "script_api/CharacterCheckIconFunctions.h"
#include "script_api/CharacterCurveRouteFunctions.h"
#include "script_api/CharacterDatabaseFunctions.h"
#include "script_api/CharacterGhostLightFunctions.h"
#include "script_api/CharacterHitTestFunctions.h"
#include "script_api/CharacterIdentityFunctions.h"
#include "script_api/CharacterKillFunctions.h"
#include "script_api/CharacterLoadingFunctions.h"
#include "script_api/CharacterMovementFunctions.h"
#include "script_api/CharacterPlayerParamFunctions.h"
#include "script_api/CharacterScreenLoopFunctions.h"
#include "script_api/CharacterStaminaFunctions.h"
#include "script_api/CharacterStrapFunctions.h"
#include "script_api/CharacterVariableFunctions.h"

// Nothing here guards against a second call, which would append every table again.
void CScriptApiCharacter::registerFunctions()
{
    appendScriptFunctions(characterIdentityFunctions());
    appendScriptFunctions(characterLoadingFunctions());
    appendScriptFunctions(characterHitTestFunctions());
    appendScriptFunctions(characterKillFunctions());
    appendScriptFunctions(characterScreenLoopFunctions());
    appendScriptFunctions(characterDatabaseFunctions());
    appendScriptFunctions(characterVariableFunctions());
    appendScriptFunctions(characterStrapFunctions());
    appendScriptFunctions(characterStaminaFunctions());
    appendScriptFunctions(characterGhostLightFunctions());
    // Besides the icon setters, this table carries the heartbeat functions and the two look tests.
    appendScriptFunctions(characterCheckIconFunctions());
    appendScriptFunctions(characterPlayerParamFunctions());
    appendScriptFunctions(characterMovementFunctions());
    appendScriptFunctions(characterCurveRouteFunctions());
}
