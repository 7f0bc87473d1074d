#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwDrawGetString to VwDrawIsTextExist: the string lists' texts and the text
// windows put up, changed and closed by scripts.
ScriptFunctionTable drawTextFunctions();
