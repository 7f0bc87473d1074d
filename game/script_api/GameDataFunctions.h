#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwGameDataSetFlag to VwGameDataSystemMessageConfirm: game flags, the place
// a saved game continues at, and the save and delete requests.
ScriptFunctionTable gameDataFunctions();
