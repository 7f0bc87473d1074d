#pragma once
// The services that the game's start-up, frame and shut-down call in their
// fixed order, one entry each. An entry is filled by the service when it
// exists (or by game/main.cpp for the world and flow, which sit above this
// library); an empty entry is skipped, so the order stays the same whichever
// services exist. Tests replace entries to observe the order.

#include "Core/Types.h"
#include "Host/win32/Types.h"

class CAppTask;
class CDrawContext;

// What the game's start-up asks of the graphics start.
struct GraphicsStartRequest {
    u32 graphicsHeapSize[2] = {0, 0};
    u32 arenaVertexMB = 2;
    u32 arenaIndexMB = 5;
    u8 fullscreen = 0;
    u8 borderless = 0;
    i32 width = 1280;
    i32 height = 720;
    i32 bufferWidth = 1280;
    i32 bufferHeight = 720;
    u8 vsync = 1;
    const char* title = "";
    u32 iconId = 0;
};

struct SystemHooks {
    // Settings file. load: false when there was no file to read.
    bool (*settingsLoad)() = nullptr;
    void (*settingsSave)() = nullptr;

    // Input configuration and devices.
    void (*inputConfigCreate)() = nullptr; // bindings and masks cleared
    bool (*secondPadLayoutDetected)() = nullptr;
    void (*inputPreStart)() = nullptr;
    void (*inputInit)(win32::HINSTANCE instance, win32::HWND window) = nullptr; // keyboard mode without a pad
    void (*inputFrame)() = nullptr;
    void (*inputClassify)() = nullptr; // keyboard or pad mode for this frame
    void (*inputTerm)() = nullptr;
    void (*setPadRepeat)(i32 delayFrames, i32 intervalFrames) = nullptr;
    u8 (*inputFocus)() = nullptr;
    void (*setInputFocus)(u8 focus) = nullptr;

    // File system.
    void (*fileSystemInit)() = nullptr; // 1024 handles; the file cache switched off
    void (*fileSystemUpdate)() = nullptr;
    void (*fileSystemShutdown)() = nullptr;

    // Graphics. graInit: 0 on success (it makes the window through CAppWindow::create).
    i32 (*graInit)(const GraphicsStartRequest& request) = nullptr;
    void (*graUtilInit)() = nullptr;
    void (*pixieInit)() = nullptr;
    void (*setPixieTimeScale)(f32 scale) = nullptr;
    void (*centerWindowIfOffscreen)() = nullptr;
    void (*graFrame)() = nullptr;
    void (*pixieFrame)() = nullptr;
    void (*flip)(CDrawContext* drawContext) = nullptr;
    bool (*deviceLost)() = nullptr;
    i32 (*recreateDevice)(i32 width, i32 height, bool fullscreen) = nullptr;
    void (*changeResolution)(i32 width, i32 height, bool fullscreen) = nullptr;
    bool (*isExclusiveFullscreen)() = nullptr;
    void (*onActivate)(bool active) = nullptr;
    void (*outputDesktopSize)(i32* width, i32* height) = nullptr;
    void (*resizeSwapChain)(i32 targetWidth, i32 targetHeight, i32 bufferWidth, i32 bufferHeight) = nullptr;
    void (*graphicsWindowSize)(i32* width, i32* height) = nullptr;
    CDrawContext* (*createDrawContext)() = nullptr;
    void (*deleteDrawContext)(CDrawContext* drawContext) = nullptr;

    // Sound.
    void (*sndInit)(i32 players, i32 resources) = nullptr;
    void (*soundFrame)() = nullptr;
    void (*stopSoundStreams)() = nullptr;

    // Mouse state on the logical screen.
    void (*mouseHideCursor)() = nullptr; // only outside window mode
    void (*mouseSetViewport)(i32 x, i32 y, i32 width, i32 height) = nullptr;
    void (*mouseStart)(i32 viewportX, i32 viewportY) = nullptr; // enabled, counters cleared, position taken
    void (*mouseUpdate)() = nullptr;

    // The game's language byte (0 English, else Japanese).
    u8 (*gameLanguage)() = nullptr;

    // Resources and the game's managers.
    void (*createResourceMgr)() = nullptr;
    void (*deleteResourceMgr)() = nullptr;
    CAppTask* (*createFirstScene)() = nullptr;
    void (*deleteMapHolder)() = nullptr;
    void (*deleteScriptMgr)() = nullptr;
    void (*deleteMenuMgr)() = nullptr;
    void (*deleteCharacterMgr)() = nullptr;
    void (*deleteGameSoundMgr)() = nullptr;
    void (*deleteGraResTable)() = nullptr;
    void (*deleteScriptHost)() = nullptr;
    void (*deleteScreenView)() = nullptr;
    void (*deleteItemMgr)() = nullptr;
    void (*deleteEventMap)() = nullptr;

    // The frame's wait for the next vertical-blank tick.
    void (*waitVBlank)() = nullptr;

    // Test-only (the replay mode): called at the start of each frame, before
    // the system tasks, and at its end, before the pacing; and the start-up
    // seed of the random source in place of one from the time.
    void (*frameBegin)() = nullptr;
    void (*frameEnd)() = nullptr;
    u32 (*startSeed)() = nullptr;
};

// Filled with the services that exist in this build.
extern SystemHooks g_systemHooks;

// Calls a hook when it is set.
template <class Fn, class... Args>
inline void callHook(Fn fn, Args... args)
{
    if (fn)
        fn(args...);
}

// Until the graphics manager exists, the graphics start only makes the window.
i32 windowOnlyGraInit(const GraphicsStartRequest& request);
