/*
 * Starts, steps and ends the input layer through the globals g_padMgr, g_mouse, g_keyboard and
 * g_directInput. inputInit must come before inputFrame, and inputTerm joins the device-check
 * thread before it tears down what that thread uses.
 */
#include "Core/Input/InputSystem.h"

#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/CPadMgr.h"
#include "Core/Input/InputDeviceCommon.h"
#include "Core/Thread/CThread.h"
#include "Host/host/Clock.h"

dinput::IDirectInput8A* g_directInput = nullptr;
dinput::HWND g_inputWindow = nullptr;

i32 inputPreInit() { return 0; }

i32 inputInit(InputInitParams* params)
{
    using namespace dinput;
    g_padCheckStop = false;
    g_padMgr = new CPadMgr();
    HINSTANCE instance = params && params->instance ? *params->instance : nullptr;
    HWND window = params && params->window ? *params->window : nullptr;
    // A second start in one process (tests) replaces the object.
    if (g_directInput) {
        g_directInput->Release();
        g_directInput = nullptr;
    }
    void* object = nullptr;
    if (dinput::FAILED(DirectInput8Create(instance, DIRECTINPUT_VERSION, IID_IDirectInput8A, &object, nullptr))) {
        showInputWarning(window, "Direct Input 失敗");
        return 1;
    }
    // Both globals are set before startDeviceCheck, because the thread reads them in each round.
    g_directInput = static_cast<IDirectInput8A*>(object);
    g_inputWindow = window;
    // The result is ignored: a controller missing now can still be opened by the device-check
    // thread.
    g_padMgr->openPad(g_directInput, window);
    g_padMgr->startDeviceCheck();
    g_mouse.init(g_directInput, window);
    g_keyboard.init(g_directInput, window);
    return 0;
}

void inputFrame()
{
    g_padState.update();
    g_mouse.update();
    g_keyboard.update();
}

void inputTerm()
{
    g_padCheckStop = true;
    // Wakes the thread out of its sleep so that the join need not wait for the full second.
    host::wakeSleepers();
    if (g_padMgr && g_padMgr->checkThread) {
        g_padMgr->checkThread->join();
        delete g_padMgr->checkThread;
        g_padMgr->checkThread = nullptr;
    }
    if (g_padMgr)
        g_padMgr->releasePad();
    releaseInputDevice(g_mouse.device);
    releaseInputDevice(g_keyboard.device);
    delete g_padMgr;
    g_padMgr = nullptr;
}
