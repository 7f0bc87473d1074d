/*
 * Appends the game data table, then the trophy table, to one module.
 */
#include "script_api/CScriptApiGameData.h"

#include "script_api/GameDataFunctions.h"
#include "script_api/TrophyFunctions.h"

void CScriptApiGameData::registerFunctions()
{
    appendScriptFunctions(gameDataFunctions());
    appendScriptFunctions(trophyFunctions());
}
