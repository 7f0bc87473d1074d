#pragma once
// The game application: the current scene, the scene to switch to, the system
// tasks around the scene, the frame's draw context, and the pacing that holds
// 60 frames per second by the process clock and skips draws when behind.

#include "Core/Types.h"
#include "framework/App/CAppTask.h"

#include <set>

class CDrawContext;

class CGameApp {
public:
    // The frame budget in milliseconds (bits 0x41855555).
    static constexpr f32 kFrameBudgetMs = 16.666666f;

    CGameApp();
    // Deletes the pre-scene tasks, the post-scene tasks, the current and the
    // next scene (without leave()), then the draw context.
    ~CGameApp();
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // Enter the task, then keep it in the set (once, however often it is added).
    void addPreTask(CAppTask* task);
    void addPostTask(CAppTask* task);
    void runFrame();
    // The pacing step at the end of a frame that began at clock() == start.
    void pace(long start);

    CAppTask* current = nullptr;
    CAppTask* next = nullptr;
    u32 playTimeFrames = 0;
    std::set<CAppTask*> preTasks;
    std::set<CAppTask*> postTasks;
    u8 skipDraw = 0;
    f32 timeDebt = 0.0f;
    u8 skipsInARow = 0;
    CDrawContext* drawContext = nullptr;
};

extern CGameApp* g_gameApp;
