/*
 * Forwards the per-frame update to the script host, if one exists.
 */
#include "framework/App/CScriptTask.h"

#include "framework/Script/CScriptHost.h"

void CScriptTask::update()
{
    if (g_scriptHost)
        g_scriptHost->update();
}
