#pragma once
// Globals the platform shares between its threads.

#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <atomic>
#include <vector>

// Set only by the platform's default window procedure; threads poll it to stop waiting.
extern std::atomic<u8> g_quitRequested;

// Activation states (the wParam of WM_ACTIVATEAPP) handed from the window
// thread to the main loop; touched only under g_activateQueueMutex.
extern CMutex g_activateQueueMutex;
extern std::vector<u32> g_activateQueue;
