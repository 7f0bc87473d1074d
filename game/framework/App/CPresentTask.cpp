/*
 * Calls the flip hook after the scene, unless skipDraw is set.
 */
#include "framework/App/CPresentTask.h"

#include "framework/App/CGameApp.h"
#include "framework/App/SystemHooks.h"

void CPresentTask::update()
{
    if (g_gameApp && !g_gameApp->skipDraw)
        callHook(g_systemHooks.flip, g_gameApp->drawContext);
}
