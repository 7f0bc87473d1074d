#include "Host/win32/Display.h"

#include "Host/win32/Window.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace host {
namespace {

std::mutex g_mutex;
std::vector<DisplayInfo> g_system;
bool g_haveSystem = false;
std::vector<DisplayInfo> g_test;

const std::vector<DisplayMode> kStandInModes = {{1920, 1080, 60}, {1280, 720, 60}, {960, 544, 60}};

std::string deviceName(int index)
{
    char name[32];
    std::snprintf(name, sizeof name, "\\\\.\\DISPLAY%d", index + 1);
    return name;
}

// With the video subsystem up on the calling thread.
std::vector<DisplayInfo> readFromSdl()
{
    std::vector<DisplayInfo> out;
    int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        DisplayInfo d;
        d.deviceName = deviceName(i);
        SDL_Rect r{0, 0, 0, 0};
        SDL_GetDisplayBounds(i, &r);
        SDL_Rect u = r;
        if (SDL_GetDisplayUsableBounds(i, &u) != 0)
            u = r;
        int modes = SDL_GetNumDisplayModes(i);
        for (int m = 0; m < modes; ++m) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(i, m, &mode) == 0 && mode.w > 0 && mode.h > 0)
                d.modes.push_back({mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60});
        }
        SDL_DisplayMode desktop;
        if (SDL_GetDesktopDisplayMode(i, &desktop) == 0 && desktop.w > 0 && desktop.h > 0)
            d.desktop = {desktop.w, desktop.h, desktop.refresh_rate > 0 ? desktop.refresh_rate : 60};
        else
            d.desktop = kStandInModes.front();
        if (d.modes.empty())
            d.modes = kStandInModes;
        if (r.w <= 0 || r.h <= 0) {
            r = SDL_Rect{r.x, r.y, d.desktop.width, d.desktop.height};
            u = r;
        }
        d.bounds = win32::RECT{r.x, r.y, r.x + r.w, r.y + r.h};
        d.workArea = win32::RECT{u.x, u.y, u.x + u.w, u.y + u.h};
        out.push_back(std::move(d));
    }
    if (out.empty())
        out.push_back(test::makeDisplay(deviceName(0), win32::RECT{0, 0, 1920, 1080}, kStandInModes));
    return out;
}

// Before any window exists no thread owns the video subsystem; a short-lived
// thread brings it up, reads the monitors and takes it down again.
void probe()
{
    std::vector<DisplayInfo> found;
    std::thread t([&found] {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            found = readFromSdl();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    });
    t.join();
    if (found.empty())
        found.push_back(test::makeDisplay(deviceName(0), win32::RECT{0, 0, 1920, 1080}, kStandInModes));
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_haveSystem) {
        g_system = std::move(found);
        g_haveSystem = true;
    }
}

} // namespace

std::vector<DisplayInfo> displays()
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (!g_test.empty())
            return g_test;
        if (g_haveSystem)
            return g_system;
    }
    probe();
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_system;
}

void refreshDisplaysFromSystem()
{
    std::vector<DisplayInfo> found = readFromSdl();
    std::lock_guard<std::mutex> lock(g_mutex);
    g_system = std::move(found);
    g_haveSystem = true;
}

} // namespace host

namespace host::test {

void setDisplays(std::vector<host::DisplayInfo> list)
{
    std::lock_guard<std::mutex> lock(host::g_mutex);
    host::g_test = std::move(list);
}

host::DisplayInfo makeDisplay(const std::string& name, win32::RECT bounds, std::vector<host::DisplayMode> modes)
{
    host::DisplayInfo d;
    d.deviceName = name;
    d.bounds = bounds;
    d.workArea = bounds;
    d.modes = std::move(modes);
    d.desktop = {bounds.right - bounds.left, bounds.bottom - bounds.top, 60};
    return d;
}

} // namespace host::test

namespace win32 {
namespace {

HMONITOR handleOf(size_t index) { return reinterpret_cast<HMONITOR>(index + 1); }

long long overlap(const RECT& a, const RECT& b)
{
    long long w = std::min<long long>(a.right, b.right) - std::max<long long>(a.left, b.left);
    long long h = std::min<long long>(a.bottom, b.bottom) - std::max<long long>(a.top, b.top);
    return (w > 0 && h > 0) ? w * h : 0;
}

long long distance(const RECT& r, const RECT& b)
{
    long long dx = 0, dy = 0;
    if (r.right <= b.left)
        dx = b.left - r.right + 1;
    else if (r.left >= b.right)
        dx = r.left - b.right + 1;
    if (r.bottom <= b.top)
        dy = b.top - r.bottom + 1;
    else if (r.top >= b.bottom)
        dy = r.top - b.bottom + 1;
    return dx * dx + dy * dy;
}

HMONITOR monitorFor(const RECT& rect, DWORD flags)
{
    std::vector<host::DisplayInfo> list = host::displays();
    long long best = 0;
    size_t bestIndex = SIZE_MAX;
    RECT r = rect;
    if (r.right <= r.left)
        r.right = r.left + 1;
    if (r.bottom <= r.top)
        r.bottom = r.top + 1;
    for (size_t i = 0; i < list.size(); ++i) {
        long long a = overlap(r, list[i].bounds);
        if (a > best) {
            best = a;
            bestIndex = i;
        }
    }
    if (bestIndex != SIZE_MAX)
        return handleOf(bestIndex);
    if (flags == MONITOR_DEFAULTTONULL || list.empty())
        return nullptr;
    if (flags == MONITOR_DEFAULTTOPRIMARY)
        return handleOf(0);
    long long nearest = LLONG_MAX;
    for (size_t i = 0; i < list.size(); ++i) {
        long long d = distance(r, list[i].bounds);
        if (d < nearest) {
            nearest = d;
            bestIndex = i;
        }
    }
    return handleOf(bestIndex);
}

void copyName(char* out, const std::string& name)
{
    std::memset(out, 0, CCHDEVICENAME);
    std::memcpy(out, name.data(), std::min<size_t>(name.size(), CCHDEVICENAME - 1));
}

} // namespace

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags)
{
    RECT r;
    if (!GetWindowRect(hwnd, &r))
        return flags == MONITOR_DEFAULTTONULL ? nullptr : monitorFor(RECT{0, 0, 1, 1}, MONITOR_DEFAULTTOPRIMARY);
    return monitorFor(r, flags);
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags)
{
    if (!rect)
        return nullptr;
    return monitorFor(*rect, flags);
}

HMONITOR MonitorFromPoint(POINT point, DWORD flags)
{
    return monitorFor(RECT{point.x, point.y, point.x + 1, point.y + 1}, flags);
}

BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info)
{
    if (!info || (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXA)))
        return FALSE;
    std::vector<host::DisplayInfo> list = host::displays();
    std::uintptr_t index = reinterpret_cast<std::uintptr_t>(monitor);
    if (index == 0 || index > list.size())
        return FALSE;
    const host::DisplayInfo& d = list[index - 1];
    info->rcMonitor = d.bounds;
    info->rcWork = d.workArea;
    info->dwFlags = index == 1 ? MONITORINFOF_PRIMARY : 0;
    if (info->cbSize == sizeof(MONITORINFOEXA))
        copyName(reinterpret_cast<MONITORINFOEXA*>(info)->szDevice, d.deviceName);
    return TRUE;
}

BOOL EnumDisplaySettingsA(const char* device, DWORD index, DEVMODEA* mode)
{
    if (!mode)
        return FALSE;
    std::vector<host::DisplayInfo> list = host::displays();
    const host::DisplayInfo* d = nullptr;
    for (const auto& candidate : list)
        if (!device || candidate.deviceName == device) {
            d = &candidate;
            break;
        }
    if (!d)
        return FALSE;
    host::DisplayMode m;
    if (index == ENUM_CURRENT_SETTINGS)
        m = d->desktop;
    else if (index < d->modes.size())
        m = d->modes[index];
    else
        return FALSE;
    copyName(mode->dmDeviceName, d->deviceName);
    mode->dmSize = sizeof(DEVMODEA);
    mode->dmFields = 0x5C0000; // bits per pixel, width, height, frequency
    mode->dmBitsPerPel = 32;
    mode->dmPelsWidth = static_cast<DWORD>(m.width);
    mode->dmPelsHeight = static_cast<DWORD>(m.height);
    mode->dmDisplayFrequency = static_cast<DWORD>(m.refreshHz);
    return TRUE;
}

} // namespace win32
