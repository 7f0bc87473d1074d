/*
 * Runs the platform update and then the frame hooks in a fixed order, ending with the mouse.
 */
#include "framework/App/CSystemTask.h"

#include "Core/App/Platform.h"
#include "framework/App/SystemHooks.h"

void CSystemTask::update()
{
    platformUpdate();
    callHook(g_systemHooks.graFrame);
    callHook(g_systemHooks.fileSystemUpdate);
    callHook(g_systemHooks.inputFrame);
    callHook(g_systemHooks.soundFrame);
    callHook(g_systemHooks.pixieFrame);
    callHook(g_systemHooks.mouseUpdate);
}
