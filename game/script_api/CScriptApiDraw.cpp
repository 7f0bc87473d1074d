/*
 * Appends the text, question and screen tables, in that order, to the draw module.
 */
#include "script_api/CScriptApiDraw.h"

#include "script_api/DrawQuestionFunctions.h"
#include "script_api/DrawScreenFunctions.h"
#include "script_api/DrawTextFunctions.h"

void CScriptApiDraw::registerFunctions()
{
    appendScriptFunctions(drawTextFunctions());
    appendScriptFunctions(drawQuestionFunctions());
    appendScriptFunctions(drawScreenFunctions());
}
