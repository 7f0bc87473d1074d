/*
 * Fills the task module from a single table of script functions.
 */
#include "script_api/CScriptApiTask.h"

#include "script_api/TaskFunctions.h"

void CScriptApiTask::registerFunctions() { appendScriptFunctions(taskFunctions()); }
