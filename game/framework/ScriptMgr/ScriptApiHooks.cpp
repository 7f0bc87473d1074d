/*
 * Holds the one set of script API hooks; both start null.
 */
#include "framework/ScriptMgr/ScriptApiHooks.h"

ScriptApiHooks g_scriptApiHooks;
