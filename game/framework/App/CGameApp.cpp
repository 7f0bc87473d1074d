/*
 * Runs one frame as pre-scene tasks, scene, post-scene tasks, scene switch and pacing. pace()
 * decides at the end of a frame whether the next one draws, so the scene and the post-scene tasks
 * see the same skipDraw. Added tasks and scenes belong to the application, which deletes them. The
 * task sets are ordered by pointer, so the order of adding is not the order of running.
 */
#include "framework/App/CGameApp.h"

#include "framework/App/SystemHooks.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "Host/steam/SteamApi.h"
#include "Host/win32/Time.h"

CGameApp* g_gameApp = nullptr;

CGameApp::CGameApp() = default;

CGameApp::~CGameApp()
{
    for (CAppTask* t : preTasks)
        delete t;
    for (CAppTask* t : postTasks)
        delete t;
    delete current;
    delete next;
    if (drawContext)
        callHook(g_systemHooks.deleteDrawContext, drawContext);
}

void CGameApp::addPreTask(CAppTask* task)
{
    task->enter();
    preTasks.insert(task);
}

void CGameApp::addPostTask(CAppTask* task)
{
    task->enter();
    postTasks.insert(task);
}

void CGameApp::runFrame()
{
    long start = win32::crtClock();
    callHook(g_systemHooks.frameBegin);
    for (CAppTask* t : preTasks)
        t->update();
    if (current) {
        callHook(g_systemHooks.inputClassify);
        current->update();
        getDisplaySettings().applyModeRequest();
        if (g_trophyMgr && g_trophyMgr->achievements)
            steam::SteamAPI_RunCallbacks();
        if (skipDraw)
            current->drawSkipped();
        else
            current->draw();
    }
    for (CAppTask* t : postTasks)
        t->update();
    // The switch waits for the post-scene tasks, so the old scene's frame is complete. next is
    // cleared before enter(), which may therefore ask for another scene.
    if (next) {
        if (current) {
            current->leave();
            delete current;
        }
        current = next;
        next = nullptr;
        current->enter();
    }
    callHook(g_systemHooks.frameEnd);
    pace(start);
}

void CGameApp::pace(long start)
{
    const f32 budget = kFrameBudgetMs;
    f32 elapsed = static_cast<f32>(win32::crtClock() - start);
    if (elapsed < budget) {
        // With no debt a 10 ms frame waits; with 12 ms owed it does not, and 22 - 16.67 leaves
        // 5.33.
        f32 total = timeDebt + elapsed;
        if (budget - total >= 0.0f) {
            callHook(g_systemHooks.waitVBlank);
            // Measured after the wait: an early frame carries no debt on.
            timeDebt = static_cast<f32>(win32::crtClock() - start) - budget;
        } else {
            timeDebt = total - budget;
        }
    } else {
        timeDebt = (elapsed - budget) + timeDebt;
    }
    // Two 30 ms frames owe 13.33 and then 26.67, so the second causes a skip.
    if (timeDebt > budget && skipsInARow <= 3) {
        ++skipsInARow;
        skipDraw = 1;
    } else {
        // Still behind after four skipped draws: forgive the debt rather than
        // let drawing stop.
        if (timeDebt > budget)
            timeDebt = 0.0f;
        skipsInARow = 0;
        skipDraw = 0;
    }
}
