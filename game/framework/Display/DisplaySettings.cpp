/*
 * Keeps the window mode and sizes, and fits a 16:9 picture into whatever area is available. Mode
 * changes are posted as a request under a mutex and carried out later by applyModeRequest(), which
 * restyles the window, has the graphics side resize through hooks, and records the result. Each
 * path stores the mode and sizes before it recomputes the letterbox, because that calculation
 * reads them. The mouse area is updated along with it.
 */
#include "framework/Display/DisplaySettings.h"

#include "Core/App/CAppWindow.h"
#include "framework/App/SystemHooks.h"
#include "Host/win32/Display.h"
#include "Host/win32/Window.h"

#include <algorithm>
#include <vector>

namespace {

constexpr win32::DWORD kWindowedStyle = win32::WS_POPUP | win32::WS_OVERLAPPEDWINDOW;

win32::HWND gameWindow() { return g_appWindow ? g_appWindow->window : nullptr; }

void changeResolution(i32 w, i32 h, bool fullscreen) { callHook(g_systemHooks.changeResolution, w, h, fullscreen); }

} // namespace

DisplaySettings& getDisplaySettings()
{
    static DisplaySettings settings;
    return settings;
}

void DisplaySettings::setRequest(i32 mode, i32 width, i32 height)
{
    // The lock keeps mode, width and height together as one request; a newer request replaces one
    // not yet taken.
    std::lock_guard<std::mutex> lock(m_requestMutex);
    m_request = Request{mode, width, height};
}

DisplaySettings::Request DisplaySettings::takeRequest()
{
    std::lock_guard<std::mutex> lock(m_requestMutex);
    Request r = m_request;
    // Mode -1 marks the slot as empty, so a request is carried out once.
    m_request = Request{-1, -1, -1};
    return r;
}

DisplaySettings::Request DisplaySettings::pendingRequest()
{
    std::lock_guard<std::mutex> lock(m_requestMutex);
    return m_request;
}

void DisplaySettings::onClientResize()
{
    win32::RECT r;
    if (!win32::GetClientRect(gameWindow(), &r))
        return;
    // A minimised window reports an empty client area; the last real size is kept then.
    if (r.right > 0 && r.bottom > 0) {
        clientWidth = r.right;
        clientHeight = r.bottom;
        updateLetterbox();
    }
}

void DisplaySettings::updateLetterbox()
{
    // Borderless mode measures the back buffer (fullWidth x fullHeight), the other modes the
    // client area.
    bool borderless = windowMode == 2;
    i32 w = borderless ? fullWidth.load() : clientWidth.load();
    i32 h = borderless ? fullHeight.load() : clientHeight.load();
    const f32 ratio = 0.5625f;
    i32 vx, vy, vw, vh;
    i32 hh = static_cast<i32>(static_cast<f32>(w) * ratio);
    // Full width is tried first: 1920 x 1200 gives height 1080 and bars of 60 above and below.
    if (hh <= h) {
        vw = w;
        vh = hh;
        vx = 0;
        vy = (h - hh) / 2;
    } else {
        // Too wide for that, so the height decides: 2560 x 1080 gives width 1920 and bars of 320
        // at the sides.
        i32 ww = static_cast<i32>(static_cast<f32>(h) / ratio);
        vw = ww;
        vh = h;
        vx = (w - ww) / 2;
        vy = 0;
    }
    viewportWidth = vw;
    viewportHeight = vh;
    viewportX = vx;
    viewportY = vy;

    // The mouse lives in window pixels; in borderless mode the back buffer is
    // stretched over the window.
    if (borderless && g_systemHooks.graphicsWindowSize && w > 0 && h > 0) {
        i32 winW = 0, winH = 0;
        g_systemHooks.graphicsWindowSize(&winW, &winH);
        // Scales the bars from buffer to window pixels. A 1280 x 800 buffer has vy 40; in a 1920 x
        // 1200 window that becomes 60, leaving a mouse area 1080 high.
        i32 sx = static_cast<i32>(static_cast<f32>(winW) / static_cast<f32>(w) * static_cast<f32>(vx));
        i32 sy = static_cast<i32>(static_cast<f32>(winH) / static_cast<f32>(h) * static_cast<f32>(vy));
        callHook(g_systemHooks.mouseSetViewport, sx, sy, winW - 2 * sx, winH - 2 * sy);
    } else {
        callHook(g_systemHooks.mouseSetViewport, vx, vy, vw, vh);
    }
}

void DisplaySettings::enumDisplayModes(const char* device)
{
    freeModes();
    std::vector<DisplaySize> found;
    win32::DEVMODEA mode{};
    // Windows requires the structure's size to be filled in before the call.
    mode.dmSize = sizeof(mode);
    for (win32::DWORD i = 0; win32::EnumDisplaySettingsA(device, i, &mode); ++i) {
        DisplaySize s{static_cast<i32>(mode.dmPelsWidth), static_cast<i32>(mode.dmPelsHeight)};
        // The system lists one resolution several times, for instance per refresh rate; only the
        // size matters here.
        bool known = std::any_of(found.begin(), found.end(),
            [&](const DisplaySize& k) { return k.width == s.width && k.height == s.height; });
        if (known)
            continue;
        // When the list is full, the size found earliest makes room for the new one. Sorting waits
        // until the end, so this goes by the system's order.
        if (static_cast<i32>(found.size()) == kMaxModes)
            found.erase(found.begin());
        found.push_back(s);
    }
    std::sort(found.begin(), found.end(), [](const DisplaySize& a, const DisplaySize& b) {
        return a.width != b.width ? a.width < b.width : a.height < b.height;
    });
    modeCount = static_cast<i32>(found.size());
    if (modeCount > 0) {
        modes = new DisplaySize[found.size()];
        std::copy(found.begin(), found.end(), modes);
    }
}

void DisplaySettings::freeModes()
{
    delete[] modes;
    modes = nullptr;
    modeCount = 0;
}

void DisplaySettings::applyModeRequest()
{
    // The request is consumed even when its mode is out of range and nothing is done.
    Request r = takeRequest();
    if (r.mode < 0 || r.mode > 2)
        return;
    i32 current = windowMode;
    // A width or height of 0 or less means "as before": the back buffer's size when borderless,
    // otherwise the remembered client size.
    i32 w = r.width > 0 ? r.width : (current == 2 ? fullWidth.load() : lastClientWidth.load());
    i32 h = r.height > 0 ? r.height : (current == 2 ? fullHeight.load() : lastClientHeight.load());
    // Nothing remembered yet: keep the size the window has now rather than
    // switch to an empty one.
    if (w <= 0 || h <= 0) {
        w = clientWidth;
        h = clientHeight;
    }
    if (w <= 0 || h <= 0)
        return;

    // Stays 1 for the whole switch. The early returns come before it, so they cannot leave it set.
    sizing = 1;
    win32::HWND hwnd = gameWindow();
    win32::RECT rect;
    // Only a windowed position is worth remembering; it is restored on the return to mode 0.
    if (win32::GetWindowRect(hwnd, &rect) && current == 0) {
        windowX = rect.left;
        windowY = rect.top;
    }
    // This must follow the choice of w and h, which may have used the previously remembered size.
    if (win32::GetClientRect(hwnd, &rect)) {
        lastClientWidth = rect.right;
        lastClientHeight = rect.bottom;
    }

    if (r.mode == 0) {
        if (current == 1)
            changeResolution(lastClientWidth, lastClientHeight, false);
        // Grows the client size by borders and caption. The left and top edges become negative, so
        // the outer size is taken as a difference.
        win32::RECT outer{0, 0, w, h};
        win32::AdjustWindowRect(&outer, kWindowedStyle, win32::FALSE);
        win32::DWORD style = static_cast<win32::DWORD>(win32::GetWindowLongA(hwnd, win32::GWL_STYLE));
        // A window coming from borderless mode has no caption and gets the full set of frame
        // styles back.
        if (!(style & win32::WS_CAPTION))
            style = win32::WS_OVERLAPPEDWINDOW;
        win32::SetWindowLongA(hwnd, win32::GWL_STYLE, static_cast<win32::LONG>(style | win32::WS_VISIBLE));
        changeResolution(w, h, false);
        win32::SetWindowPos(hwnd, win32::HWND_NOTOPMOST, windowX, windowY, outer.right - outer.left,
            outer.bottom - outer.top, win32::SWP_SHOWWINDOW | win32::SWP_FRAMECHANGED);
        callHook(g_systemHooks.centerWindowIfOffscreen);
        windowMode = 0;
        lastClientWidth = clientWidth = w;
        lastClientHeight = clientHeight = h;
        updateLetterbox();
    } else if (r.mode == 1) {
        i32 setW = clientWidth, setH = clientHeight;
        // Entering fullscreen goes to the desktop size first and then to the chosen mode. If both
        // are 1920 x 1080, the second change below is skipped; when already fullscreen, only the
        // second one runs.
        if (current != 1) {
            if (g_systemHooks.outputDesktopSize)
                g_systemHooks.outputDesktopSize(&setW, &setH);
            changeResolution(setW, setH, true);
        }
        u32 modeW = 0, modeH = 0;
        if (g_appWindow)
            g_appWindow->findDisplayMode(&modeW, &modeH, static_cast<u32>(w), static_cast<u32>(h));
        // No mode listed at all: the nearest mode comes back as 0 x 0; keep
        // the asked-for size instead of switching to nothing.
        if (modeW == 0 || modeH == 0) {
            modeW = static_cast<u32>(w);
            modeH = static_cast<u32>(h);
        }
        if (current == 1 || static_cast<i32>(modeW) != setW || static_cast<i32>(modeH) != setH)
            changeResolution(static_cast<i32>(modeW), static_cast<i32>(modeH), true);
        // The window system may keep the window at another size than the
        // mode's; the graphics manager's buffers follow the window, and the
        // letterbox follows them.
        i32 gotW = static_cast<i32>(modeW), gotH = static_cast<i32>(modeH);
        if (g_systemHooks.graphicsWindowSize)
            g_systemHooks.graphicsWindowSize(&gotW, &gotH);
        clientWidth = gotW > 0 ? gotW : static_cast<i32>(modeW);
        clientHeight = gotH > 0 ? gotH : static_cast<i32>(modeH);
        windowMode = 1;
        updateLetterbox();
    } else {
        // Borderless mode is entered by way of a windowed state, so fullscreen is left before the
        // style and position change.
        changeResolution(lastClientWidth, lastClientHeight, false);
        win32::SetWindowLongA(hwnd, win32::GWL_STYLE, static_cast<win32::LONG>(win32::WS_POPUP | win32::WS_VISIBLE));
        win32::HMONITOR monitor = win32::MonitorFromWindow(hwnd, win32::MONITOR_DEFAULTTONEAREST);
        win32::MONITORINFO info{};
        info.cbSize = sizeof(info);
        // If the monitor cannot be queried, the requested size stands in for its size and the
        // window is not moved.
        i32 monW = w, monH = h;
        if (win32::GetMonitorInfoA(monitor, &info)) {
            monW = info.rcMonitor.right - info.rcMonitor.left;
            monH = info.rcMonitor.bottom - info.rcMonitor.top;
            win32::SetWindowPos(hwnd, win32::HWND_NOTOPMOST, info.rcMonitor.left, info.rcMonitor.top, monW, monH,
                win32::SWP_SHOWWINDOW | win32::SWP_FRAMECHANGED);
        }
        // Window and buffer sizes may differ: 1280 x 720 on a 1920 x 1080 monitor keeps a 1280 x
        // 720 buffer for the picture, while the client size becomes 1920 x 1080.
        callHook(g_systemHooks.resizeSwapChain, monW, monH, w, h);
        clientWidth = monW;
        clientHeight = monH;
        fullWidth = w;
        fullHeight = h;
        // The mode must be stored before the letterbox call, which uses it to pick the buffer size
        // over the client size.
        windowMode = 2;
        updateLetterbox();
    }

    if (g_appWindow) {
        g_appWindow->fullscreen = r.mode == 1;
        g_appWindow->borderless = r.mode == 2;
    }
    sizing = 0;
}
