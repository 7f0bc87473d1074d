#pragma once

#include "script_api/ScriptFunctionTable.h"

// VwEventPut to VwEventDelete: event records made, their condition set field
// by field, their state read, taken, re-armed, and the records deleted.
ScriptFunctionTable eventFunctions();
