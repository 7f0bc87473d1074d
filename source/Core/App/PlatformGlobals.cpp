#include "Core/App/PlatformGlobals.h"

#include "Core/Init/InitOrder.h"

std::atomic<u8> g_quitRequested{0};

// Built after the random source and before any other mutex of the process, so
// it carries mutex number 0.
VW_INIT_ORDER(VW_INIT_ACTIVATE_QUEUE) CMutex g_activateQueueMutex;
std::vector<u32> g_activateQueue;
