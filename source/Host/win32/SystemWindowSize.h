#pragma once
// A window's client size as the window system has it. SDL keeps a size of
// its own that follows what was asked for: on X11 a full screen that no
// window manager grants leaves the window as it was while SDL reports the
// mode's size.

struct SDL_Window;

namespace host {

// The client size as the X server holds it (a round trip on SDL's
// connection, so only the window thread asks); false where the window system
// is not X11, where SDL's own size is the window's.
bool systemClientSize(SDL_Window* window, int* width, int* height);

} // namespace host
