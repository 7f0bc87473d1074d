#include "script_api/CScriptApiItem.h"

void CScriptApiItem::registerFunctions() {}
