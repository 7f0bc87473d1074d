/*
 * Starts the game, turns its main loop and stops it. GameMain checks for a second instance and for
 * the game data, runs initSystem and startGameApp, then repeats mainLoopTurn until the quit flag
 * in DisplaySettings is set, saves the settings and calls shutdownSystem. Services are reached
 * through g_systemHooks, so an empty entry drops its step without moving the others. The order
 * matters: settings are loaded before the graphics request is built from them, and input and mouse
 * start only once the window exists.
 */
#include "framework/App/GameMain.h"

#include "Core/App/CAppWindow.h"
#include "Core/App/Platform.h"
#include "Core/App/PlatformGlobals.h"
#include "Core/Random/CRandom.h"
#include "Core/Timer/VirtualVBlank.h"
#include "framework/App/CGameApp.h"
#include "framework/App/CPresentTask.h"
#include "framework/App/CSystemTask.h"
#include "framework/App/GameDataCheck.h"
#include "framework/App/SystemHooks.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Display/GameWndProc.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "Host/win32/Display.h"
#include "Host/win32/Locale.h"
#include "Host/win32/MessageBox.h"
#include "Host/win32/SingleInstance.h"
#include "Host/win32/Sync.h"
#include "Host/win32/Time.h"

#include <ctime>
#include <string>
#include <vector>

win32::HANDLE g_singleInstanceMutex = nullptr;
u8 g_settingsFileMissing = 0;
u8 g_minimizedOnDeactivate = 0;

namespace {

// Finds the monitor under the saved window position by testing a rectangle one pixel wide and
// high. A position off every screen gives the nearest monitor. If the query fails the result is
// all zero, so its empty device name makes initSystem pass null to the mode listing.
win32::MONITORINFOEXA monitorAtWindowPosition()
{
    const SettingsData& s = getSettingsData();
    win32::RECT at{s.WindowPosX, s.WindowPosY, s.WindowPosX + 1, s.WindowPosY + 1};
    win32::HMONITOR monitor = win32::MonitorFromRect(&at, win32::MONITOR_DEFAULTTONEAREST);
    win32::MONITORINFOEXA info{};
    // The size tells Windows that this is the extended structure; with the plain size the device
    // name would not be filled in.
    info.cbSize = sizeof(info);
    if (!win32::GetMonitorInfoA(monitor, reinterpret_cast<win32::MONITORINFO*>(&info)))
        info = win32::MONITORINFOEXA{};
    return info;
}

bool listsSize(const DisplaySettings& ds, i32 w, i32 h)
{
    for (i32 i = 0; i < ds.modeCount; ++i)
        if (ds.modes[i].width == w && ds.modes[i].height == h)
            return true;
    return false;
}

void closeSingleInstanceMutex()
{
    host::closeInstanceMutex(g_singleInstanceMutex);
    g_singleInstanceMutex = nullptr;
}

} // namespace

// Returning false leaves the platform, the file system and the mode list as they are, so the
// caller has to stop them, as GameMain does. A graphics start counts as failed when its hook is
// empty or returns anything but 0.
bool initSystem()
{
    SystemHooks& hooks = g_systemHooks;
    SettingsData& settings = getSettingsData();
    DisplaySettings& ds = getDisplaySettings();
    callHook(hooks.inputConfigCreate);

    bool loaded = hooks.settingsLoad ? hooks.settingsLoad() : false;
    if (!loaded)
        g_settingsFileMissing = 1;

    platformInit();
    callHook(hooks.fileSystemInit);

    GraphicsStartRequest request;
    request.graphicsHeapSize[0] = 0;
    request.graphicsHeapSize[1] = 0;
    request.arenaVertexMB = 2;
    request.arenaIndexMB = 5;
    request.fullscreen = settings.WindowMode == 1;
    request.borderless = settings.WindowMode == 2;

    win32::MONITORINFOEXA monitor = monitorAtWindowPosition();
    ds.enumDisplayModes(monitor.szDevice[0] ? monitor.szDevice : nullptr);

    // Full screen needs a size the monitor offers; the largest listed one
    // stands in. With nothing listed the configured size is kept.
    if ((request.fullscreen || request.borderless) && ds.modeCount > 0
        && !listsSize(ds, settings.ResolutionWidth, settings.ResolutionHeight)) {
        // The settings themselves change, not just the request, so the full-screen size stored
        // further down agrees with the window. With a list ending in 1920 x 1080, a configured
        // 1000 x 700 that is not listed becomes 1920 x 1080.
        settings.ResolutionWidth = ds.modes[ds.modeCount - 1].width;
        settings.ResolutionHeight = ds.modes[ds.modeCount - 1].height;
    }

    request.width = request.bufferWidth = settings.ResolutionWidth;
    request.height = request.bufferHeight = settings.ResolutionHeight;
    request.vsync = settings.VSync;
    request.title = kWindowTitle;
    request.iconId = kWindowIconId;
    // Position and window procedure have to be in place before graInit, because that call creates
    // the window.
    if (g_appWindow) {
        g_appWindow->x = settings.WindowPosX;
        g_appWindow->y = settings.WindowPosY;
        g_appWindow->windowProc = &GameWndProc;
    }

    if (!hooks.graInit || hooks.graInit(request) != 0)
        return false;
    callHook(hooks.graUtilInit);
    callHook(hooks.pixieInit);

    // A borderless window belongs in its monitor's top left corner, so the saved position is
    // replaced by that corner.
    if (settings.WindowMode == 2) {
        win32::MONITORINFOEXA at = monitorAtWindowPosition();
        settings.WindowPosX = at.rcMonitor.left;
        settings.WindowPosY = at.rcMonitor.top;
    }

    callHook(hooks.inputPreStart);
    callHook(hooks.centerWindowIfOffscreen);
    // Input needs the window that graInit made and therefore cannot start earlier; without an
    // application window it gets two nulls.
    callHook(hooks.inputInit, g_appWindow ? g_appWindow->instance : nullptr,
        g_appWindow ? g_appWindow->window : nullptr);

    callHook(hooks.sndInit, 128, 800);

    g_frameRate.store(60);
    callHook(hooks.setPixieTimeScale, 1.0f);
    callHook(hooks.setPadRepeat, 28, 8);

    // The live mode is the one the window runs in: the file may hold any
    // value, and every value but the two full-screen ones is a plain window.
    ds.windowMode = request.fullscreen ? 1 : (request.borderless ? 2 : 0);
    ds.fullWidth = settings.ResolutionWidth;
    ds.fullHeight = settings.ResolutionHeight;
    win32::RECT client{};
    // The real client area can differ from the requested size. An empty one, as a minimised window
    // has, is not stored, and the letterbox is then not recomputed here.
    if (g_appWindow && win32::GetClientRect(g_appWindow->window, &client) && client.right > 0 && client.bottom > 0) {
        ds.clientWidth = client.right;
        ds.clientHeight = client.bottom;
        ds.updateLetterbox();
    }
    ds.lastClientWidth = settings.ResolutionWidth;
    ds.lastClientHeight = settings.ResolutionHeight;
    ds.windowX = settings.WindowPosX;
    ds.windowY = settings.WindowPosY;

    // The mouse takes its origin from the viewport, so it starts only when that has an area.
    if (ds.viewportWidth > 0 && ds.viewportHeight > 0)
        callHook(hooks.mouseStart, ds.viewportX.load(), ds.viewportY.load());

    ds.initialised = 1;
    return true;
}

// Hooks run in this fixed order and empty ones are skipped, so managers that no scene ever made
// need no special case. The file system stops only after the resource manager is deleted, and the
// platform after both.
void shutdownSystem()
{
    SystemHooks& hooks = g_systemHooks;
    callHook(hooks.deleteMapHolder);
    callHook(hooks.stopSoundStreams);
    callHook(hooks.deleteScriptMgr);
    callHook(hooks.deleteMenuMgr);
    callHook(hooks.deleteCharacterMgr);
    delete g_gameApp;
    g_gameApp = nullptr;
    callHook(hooks.deleteGameSoundMgr);
    callHook(hooks.deleteGraResTable);
    callHook(hooks.deleteResourceMgr);
    callHook(hooks.inputTerm);
    callHook(hooks.fileSystemShutdown);
    platformShutdown();
    getDisplaySettings().freeModes();
    callHook(hooks.deleteScriptHost);
    callHook(hooks.deleteScreenView);
    callHook(hooks.deleteItemMgr);
    callHook(hooks.deleteEventMap);
}

void mainLoopTurn()
{
    SystemHooks& hooks = g_systemHooks;
    DisplaySettings& ds = getDisplaySettings();
    // A lost device uses up the whole turn: no frame runs and the activation queue stays as it is.
    // If recreation fails, the next turn tries again; changeResolution follows only a result of 0
    // or more.
    if (hooks.deviceLost && hooks.deviceLost()) {
        bool fullscreen = g_appWindow && g_appWindow->fullscreen;
        if (hooks.recreateDevice && hooks.recreateDevice(ds.clientWidth, ds.clientHeight, fullscreen) >= 0)
            callHook(hooks.changeResolution, ds.clientWidth.load(), ds.clientHeight.load(), fullscreen);
        return;
    }

    std::vector<u32> states;
    {
        // Swapping takes the whole list at once and keeps the lock short, so the hooks and
        // ShowWindow below run without holding it.
        CMutexLock lock(g_activateQueueMutex);
        states.swap(g_activateQueue);
    }
    win32::HWND window = g_appWindow ? g_appWindow->window : nullptr;
    // Entries are handled in the order they came, and outside exclusive full screen they are
    // dropped. For a queue of 0 then 1, the first minimises the window and sets the flag; the
    // second activates the graphics, shows the window again and clears the flag.
    for (u32 state : states) {
        if (!(hooks.isExclusiveFullscreen && hooks.isExclusiveFullscreen()))
            continue;
        if (state != 0) {
            callHook(hooks.onActivate, true);
            if (g_minimizedOnDeactivate)
                win32::ShowWindow(window, win32::SW_SHOW);
            g_minimizedOnDeactivate = 0;
        } else {
            callHook(hooks.onActivate, false);
            win32::ShowWindow(window, win32::SW_SHOWMINNOACTIVE);
            g_minimizedOnDeactivate = 1;
        }
    }

    if (g_gameApp)
        g_gameApp->runFrame();

    // A first start without settings.ini takes the bindings of the second
    // pad layout, which is only known once input has run a frame.
    if (g_settingsFileMissing && hooks.secondPadLayoutDetected && hooks.secondPadLayoutDetected())
        callHook(hooks.settingsLoad);
    g_settingsFileMissing = 0;
}

// The application object, draw context and resource manager are made before the first scene, so
// its enter() can use them. The scene becomes current only after enter() returns, and the random
// source is seeded after that.
void startGameApp()
{
    g_gameApp = new CGameApp();
    g_gameApp->drawContext = g_systemHooks.createDrawContext ? g_systemHooks.createDrawContext() : nullptr;
    callHook(g_systemHooks.createResourceMgr);
    g_gameApp->addPreTask(new CSystemTask());
    g_gameApp->addPostTask(new CPresentTask());
    if (CAppTask* first = g_systemHooks.createFirstScene ? g_systemHooks.createFirstScene() : nullptr) {
        first->enter();
        g_gameApp->current = first;
    }

    // clock() is the elapsed time in milliseconds here, as on the original system.
    g_random.seed(g_systemHooks.startSeed
            ? g_systemHooks.startSeed()
            : static_cast<u32>(static_cast<u64>(std::time(nullptr))) + static_cast<u32>(win32::crtClock()));
}

i32 GameMain()
{
    g_singleInstanceMutex = host::createInstanceMutex(kSingleInstanceMutexName);
    // The last error must be read directly after the mutex is created, since any other system call
    // may overwrite it. The handle can be valid even when the name already existed, so it is
    // closed on this path too.
    if (win32::GetLastError() == win32::ERROR_ALREADY_EXISTS) {
        const char16_t* text = win32::GetUserDefaultLCID() == win32::LCID_JAPANESE
            ? u"ゲームは既に起動しています。"
            : u"Game is already running.";
        win32::MessageBoxW(nullptr, text, u"Error", win32::MB_ICONINFORMATION);
        closeSingleInstanceMutex();
        return -1;
    }

    // Started outside the folder that holds the data, the game would show a
    // black window waiting for a start-up script that never loads: say so
    // before anything starts, and leave the folder as it was (no settings.ini).
    if (const std::string missing = missingGameDataMessage(); !missing.empty()) {
        win32::MessageBoxA(nullptr, missing.c_str(), "Error", win32::MB_ICONERROR);
        closeSingleInstanceMutex();
        return 1;
    }

    createOverlayWatcher();

    if (!initSystem()) {
        // The window or device never came: stop what already runs, so the
        // process does not end under live threads.
        callHook(g_systemHooks.fileSystemShutdown);
        platformShutdown();
        getDisplaySettings().freeModes();
        closeSingleInstanceMutex();
        return 1;
    }

    startGameApp();

    DisplaySettings& ds = getDisplaySettings();
    // The flag is tested only between turns, so a turn that has begun is finished before the game
    // stops.
    while (!ds.quit.load())
        mainLoopTurn();

    // Settings are saved while the services are still up, before shutdownSystem takes them down.
    callHook(g_systemHooks.settingsSave);
    shutdownSystem();
    closeSingleInstanceMutex();
    return 0;
}
