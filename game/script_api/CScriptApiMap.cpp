#include "script_api/CScriptApiMap.h"

#include "script_api/ItemFunctions.h"
#include "script_api/MapAreaFunctions.h"
#include "script_api/MapCameraFunctions.h"
#include "script_api/MapEffectFunctions.h"
#include "script_api/MapOffsetFunctions.h"
#include "script_api/MapStatueFunctions.h"

void CScriptApiMap::registerFunctions()
{
    appendScriptFunctions(mapAreaFunctions());
    appendScriptFunctions(mapCameraFunctions());
    appendScriptFunctions(mapEffectFunctions());
    appendScriptFunctions(mapStatueFunctions());
    appendScriptFunctions(warpResultFunctions());
    appendScriptFunctions(mapOffsetFunctions());
}
