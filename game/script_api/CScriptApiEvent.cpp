/*
 * Fills the event module from a single table of script functions.
 */
#include "script_api/CScriptApiEvent.h"

#include "script_api/EventFunctions.h"

void CScriptApiEvent::registerFunctions() { appendScriptFunctions(eventFunctions()); }
