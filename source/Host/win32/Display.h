#pragma once
// Monitors and their display modes. The window thread keeps the list current
// from the window system; before any window exists a short probe reads it.
// Where the driver offers no usable mode (a headless driver reports a single
// 0 x 0 mode) a fixed list stands in: 1920x1080, 1280x720 and 960x544 at 60 Hz.
// Tests can replace the whole list, monitors included.

#include "Host/win32/Types.h"

#include <string>
#include <vector>

namespace win32 {

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
constexpr DWORD MONITORINFOF_PRIMARY = 1;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr int CCHDEVICENAME = 32;

struct MONITORINFO {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};

struct MONITORINFOEXA {
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
    char szDevice[CCHDEVICENAME];
};

struct DEVMODEA {
    char dmDeviceName[CCHDEVICENAME];
    WORD dmSize;
    DWORD dmFields;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFrequency;
};

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// `info->cbSize` chooses the record: sizeof(MONITORINFOEXA) adds the device name.
BOOL GetMonitorInfoA(HMONITOR monitor, MONITORINFO* info);
// Mode `index` of the named device (null: the primary one); ENUM_CURRENT_SETTINGS
// gives the desktop mode. FALSE past the last mode.
BOOL EnumDisplaySettingsA(const char* device, DWORD index, DEVMODEA* mode);

} // namespace win32

namespace host {

struct DisplayMode {
    int width;
    int height;
    int refreshHz;
};

struct DisplayInfo {
    std::string deviceName;
    win32::RECT bounds;
    win32::RECT workArea;
    std::vector<DisplayMode> modes;
    DisplayMode desktop;
};

// The monitors as the Host currently knows them (the first is the primary).
std::vector<DisplayInfo> displays();

// Called by the window thread: reads the monitors from the window system.
void refreshDisplaysFromSystem();

} // namespace host

namespace host::test {

// Replaces the monitors until cleared (an empty list restores the system's).
void setDisplays(std::vector<host::DisplayInfo> list);
// A monitor at `bounds` named `name` listing `modes` in that order.
host::DisplayInfo makeDisplay(const std::string& name, win32::RECT bounds, std::vector<host::DisplayMode> modes);

} // namespace host::test
