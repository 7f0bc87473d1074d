#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwDrawPutQuestion to VwDrawUpdateQuestion: question windows, their cursor
// and the player's choice.
ScriptFunctionTable drawQuestionFunctions();
