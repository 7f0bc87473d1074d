#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwDrawSetFade to VwDrawGetLanguage: the screen fade and where it is drawn,
// the screen effect and monochrome switches, the message window frame, the
// 2D animation files loaded from script, and two fixed facts.
ScriptFunctionTable drawScreenFunctions();
