#pragma once
// Shared state of the Host's window layer (windows, message queues and the
// video subsystem). Not for use outside source/Host/win32.

#include "Host/win32/Message.h"
#include "Host/win32/Window.h"

#include <functional>

union SDL_Event;
struct SDL_Window;

namespace win32::detail {

// Queues a message for `thread` and wakes it.
void postToThread(DWORD thread, const MSG& msg);
// Runs `call` on the thread that owns `hwnd`: at once when that is the
// calling thread, else the next time it waits for a message. False for an
// unknown window.
bool runOnWindowThread(HWND hwnd, std::function<void()> call);

// Whether the calling thread receives window-system events (it made a window).
bool threadPumpsEvents();
// Makes sure the video subsystem is up for the calling thread; false when the
// system has no video.
bool ensureVideo();
// Turns one window-system event into messages for the calling thread.
void translateEvent(const SDL_Event& event);

// The window with the SDL id, or null.
HWND windowFromSdlId(unsigned id);
// The client area's top-left in screen coordinates.
bool clientOrigin(HWND hwnd, POINT* origin);
void noteCursor(HWND hwnd, int clientX, int clientY);
// The client size the window system reports (X11): remembered, and made the
// cached client size when it is new and differs from it; true then, when the
// procedure is to hear of it as a resize.
bool noteSystemSize(HWND hwnd, int clientW, int clientH);
// Reads the window system's client size of `hwnd` and, when it is news, tells
// the procedure as a resize; false where the window system reports none.
bool followSystemSize(HWND hwnd);
// A user resize reported by the window system: updates the cached client size
// and returns true when it changed.
bool noteUserResize(HWND hwnd, int clientW, int clientH);
void noteMoved(HWND hwnd, int clientX, int clientY);
void noteMinimised(HWND hwnd, bool minimised);
// Every window owned by the calling thread.
void forEachWindowOfThisThread(const std::function<void(HWND)>& fn);

} // namespace win32::detail
