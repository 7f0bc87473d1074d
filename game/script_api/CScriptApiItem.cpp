/*
 * Appends the item table, then the item wheel table, to one module.
 */
#include "script_api/CScriptApiItem.h"

#include "script_api/ItemFunctions.h"
#include "script_api/ItemWheelFunctions.h"

void CScriptApiItem::registerFunctions()
{
    appendScriptFunctions(itemFunctions());
    appendScriptFunctions(itemWheelFunctions());
}
