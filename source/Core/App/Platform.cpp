/*
 * Brings the platform services up, drives them each frame and takes them down, all through globals
 * that platformInit fills. The update passes over a task manager, list or date that is null, and
 * shutdown nulls the pointers it deletes.
 */
#include "Core/App/Platform.h"

#include "Core/App/KeepAliveList.h"
#include "Core/App/PlatformGlobals.h"
#include "Core/Math/Mtx44.h"
#include "Core/Math/Quat.h"
#include "Core/Math/TrigTables.h"
#include "Core/Memory/CAsyncMemory.h"
#include "Core/Task/TaskMgr.h"
#include "Core/Time/DateTime.h"
#include "Core/Timer/VirtualVBlank.h"

i32 platformInit()
{
    g_quitRequested.store(0);
    initTrigTables();
    initIdentityMatrix();
    initIdentityQuat();
    g_asyncMemory = new CAsyncMemory();
    startVirtualVBlank();
    g_taskMgr = new TaskMgr();
    g_keepAliveList = new KeepAliveList();
    g_keepAliveList->reserve(128);
    // platformShutdown leaves the date record alive, so a second start has to free the earlier one
    // here.
    delete g_dateTime;
    g_dateTime = new DateTime();
    g_dateTime->refresh();
    return 0;
}

void platformUpdate()
{
    if (g_taskMgr)
        g_taskMgr->runAll();
    tickKeepAliveList();
    if (g_dateTime)
        g_dateTime->refresh();
}

i32 platformShutdown()
{
    delete g_asyncMemory;
    g_asyncMemory = nullptr;
    delete g_keepAliveList;
    g_keepAliveList = nullptr;
    delete g_taskMgr;
    g_taskMgr = nullptr;
    stopVirtualVBlank();
    return 0;
}
