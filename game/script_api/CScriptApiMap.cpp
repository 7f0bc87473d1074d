/*
 * Appends the map statue table, then the warp result table, to one module.
 */
#include "script_api/CScriptApiMap.h"

#include "script_api/ItemFunctions.h"
#include "script_api/MapStatueFunctions.h"

void CScriptApiMap::registerFunctions()
{
    appendScriptFunctions(mapStatueFunctions());
    appendScriptFunctions(warpResultFunctions());
}
