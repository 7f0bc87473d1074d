/*
 * Connects the input layer, the bindings and the mouse to the game by filling in the function
 * pointers of SystemHooks. Most entries are small lambdas without captures that fetch the shared
 * configuration or mouse object when called, so installing the hooks starts nothing by itself.
 */
#include "framework/Input/InputHooks.h"

#include "Core/Input/CPadMgr.h"
#include "Core/Input/InputSystem.h"
#include "framework/App/SystemHooks.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"

#include <cstring>

namespace {

void createInputConfig()
{
    CInputConfig& config = getInputConfig();
    // Clears the three arrays one by one rather than the whole object, which also holds an atomic
    // and defaults such as keyboardMode = 1. With padMasks at zero, no binding matches a button
    // until the masks are filled in.
    std::memset(config.padBinding, 0, sizeof(config.padBinding));
    std::memset(config.keyBinding, 0, sizeof(config.keyBinding));
    std::memset(config.padMasks, 0, sizeof(config.padMasks));
}

void startInput(win32::HINSTANCE instance, win32::HWND window)
{
    // The input layer keeps pointers to where the instance and window live.
    static win32::HINSTANCE s_instance;
    // Static, so the addresses handed to inputInit stay valid after this function returns.
    static win32::HWND s_window;
    s_instance = instance;
    s_window = window;
    InputInitParams params{&s_instance, &s_window};
    inputInit(&params);
    // Without a connected pad the game begins in keyboard mode; detectDevice can change that
    // later.
    if (!g_padMgr || !g_padMgr->connected)
        getInputConfig().keyboardMode = 1;
}

} // namespace

void installInputHooks(SystemHooks& h)
{
    h.inputConfigCreate = &createInputConfig;
    h.secondPadLayoutDetected = [] { return getInputConfig().secondPadLayout != 0; };
    h.inputPreStart = [] { inputPreInit(); };
    h.inputInit = &startInput;
    h.inputFrame = &inputFrame;
    h.inputClassify = [] { getInputConfig().detectDevice(); };
    h.inputTerm = &inputTerm;
    h.setPadRepeat = [](i32 delay, i32 interval) {
        // The repeat setting is dropped when there is no pad manager to take it.
        if (g_padMgr)
            g_padMgr->setRepeat(delay, interval);
    };
    h.inputFocus = [] { return getInputConfig().windowActive.load(); };
    h.setInputFocus = [](u8 focus) { getInputConfig().windowActive = focus; };
    h.mouseHideCursor = [] { getMouseState().requestCursorVisible(false); };
    h.mouseSetViewport = [](i32 x, i32 y, i32 w, i32 hgt) { getMouseState().setViewport(x, y, w, hgt); };
    h.mouseStart = [](i32 x, i32 y) { getMouseState().start(x, y); };
    h.mouseUpdate = [] { getMouseState().update(); };
}
