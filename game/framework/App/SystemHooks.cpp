/*
 * Fills the table of services that start-up, frame and shut-down call, connecting each entry to
 * the graphics, sound, file or input code. The table is built once, before main runs, when the
 * managers behind it do not exist yet. Entries therefore look up globals such as g_graMgr at the
 * moment of the call, and most of the graphics ones do nothing or report failure while the manager
 * is null.
 */
#include "framework/App/SystemHooks.h"

#include "Core/App/CAppWindow.h"
#include "Core/File/FileSystem.h"
#include "Core/Timer/VirtualVBlank.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/GraInit.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Util/CGraUtil.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieSystem.h"
#include "Pixie/PixieTextureSource.h"
#include "Sound/SndState.h"
#include "Sound/win/CSndMgrWin.h"
#include "framework/Data/Language.h"
#include "framework/Input/InputHooks.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Settings/SettingsHooks.h"

namespace {

// A heap size of 0 means "keep the default of GraInitParams", which is what initSystem asks for.
// The request's width and height become the window size, its buffer size the display mode.
i32 startGraphics(const GraphicsStartRequest& r)
{
    GraInitParams p;
    p.heapUnits0 = r.graphicsHeapSize[0] ? r.graphicsHeapSize[0] : p.heapUnits0;
    p.heapUnits1 = r.graphicsHeapSize[1] ? r.graphicsHeapSize[1] : p.heapUnits1;
    p.arenaVertexMB = r.arenaVertexMB;
    p.arenaIndexMB = r.arenaIndexMB;
    p.windowWidth = r.width;
    p.windowHeight = r.height;
    p.modeWidth = r.bufferWidth;
    p.modeHeight = r.bufferHeight;
    p.fullscreen = r.fullscreen;
    p.borderless = r.borderless;
    p.title = r.title;
    p.iconId = r.iconId;
    p.vsync = r.vsync;
    return graInit(&p);
}

// Animation textures come from the texture pool once it exists.
void pixieTextureFromPool(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32 paletteCount, i32 width,
    i32 height, u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1,
    u8 dynamicUsage, u32 extra2)
{
    // The pool is looked up on each call because it may appear after this function was installed.
    // Until then the caller gets an empty pointer instead of whatever it held before.
    if (!g_textureMgr) {
        out->reset();
        return;
    }
    g_textureMgr->createTexture(out, pixels, palette, paletteCount, width, height, byteSize, formatCode, kind, name,
        ownFlags, callerBuffers, extra1, dynamicUsage, extra2);
}

void startPixie()
{
    // Only the placeholder is replaced, so a texture source that someone installed earlier stays
    // in use.
    if (g_pixieCreateTexture == &pixieCreateNoTexture)
        g_pixieCreateTexture = &pixieTextureFromPool;
    pixieInit(nullptr);
}

void startFileSystem()
{
    FileSystemConfig config; // 1024 handles; the file cache stays off
    fileSystemInit(&config);
}

SystemHooks defaultHooks()
{
    SystemHooks h;
    h.waitVBlank = &waitVBlank;

    h.fileSystemInit = &startFileSystem;
    h.fileSystemUpdate = &fileSystemUpdate;
    h.fileSystemShutdown = [] { fileSystemShutdown(); };

    h.graInit = &startGraphics;
    h.graFrame = [] { graFrame(); };
    h.flip = [](CDrawContext* c) {
        if (g_graMgr)
            g_graMgr->flip(c);
    };
    h.graUtilInit = [] { graUtilInit(); };
    h.pixieInit = &startPixie;
    h.pixieFrame = &pixieFrame;
    h.setPixieTimeScale = [](f32 scale) { g_pixieTimeScale = scale; };
    h.createDrawContext = [] { return new CDrawContext(); };
    h.deleteDrawContext = [](CDrawContext* c) { delete c; };
    // With no manager the device counts as present; otherwise mainLoopTurn would return early each
    // time and never run a frame.
    h.deviceLost = [] { return g_graMgr && g_graMgr->deviceLost; };
    // Negative means failure, which is how mainLoopTurn reads it.
    h.recreateDevice = [](i32 w, i32 hgt, bool f) {
        return g_graMgr ? static_cast<i32>(g_graMgr->recreateDevice(w, hgt, f, 0)) : -1;
    };
    h.changeResolution = [](i32 w, i32 hgt, bool f) {
        if (g_graMgr)
            g_graMgr->changeResolution(w, hgt, f ? 1 : 0);
    };
    h.centerWindowIfOffscreen = [] {
        if (g_graMgr)
            g_graMgr->centerWindowIfOffscreen();
    };
    h.isExclusiveFullscreen = [] { return g_graMgr && g_graMgr->fullscreen; };
    h.onActivate = [](bool active) {
        if (g_graMgr)
            g_graMgr->onActivate(active ? 1 : 0);
    };
    // Without a manager both outputs stay untouched, so the caller has to give them values first.
    // graphicsWindowSize below behaves the same way.
    h.outputDesktopSize = [](i32* w, i32* hgt) {
        if (!g_graMgr)
            return;
        OutputRecord r;
        g_graMgr->findOutputForWindow(&r);
        *w = r.width;
        *hgt = r.height;
    };
    // The window takes its new size first, then the buffers follow.
    h.resizeSwapChain = [](i32 targetW, i32 targetH, i32 bufferW, i32 bufferH) {
        if (!g_graMgr)
            return;
        g_graMgr->resizeTarget(targetW, targetH);
        g_graMgr->resizeBuffers(bufferW, bufferH);
    };
    h.graphicsWindowSize = [](i32* w, i32* hgt) {
        if (!g_graMgr)
            return;
        *w = g_graMgr->windowWidth;
        *hgt = g_graMgr->windowHeight;
    };

    // Both counts must not be negative: the cast would turn -1 into 4294967295.
    h.sndInit = [](i32 players, i32 resources) {
        Plum::Sound::SndInitParams p;
        p.players = static_cast<u32>(players);
        p.resources = static_cast<u32>(resources);
        Plum::Sound::sndInit(&p);
    };
    h.soundFrame = [] { Plum::Sound::sndFrame(); };
    // This only sets the state and returns at once; it does not wait for the streams to end.
    h.stopSoundStreams = [] { Plum::Sound::g_sndState = Plum::Sound::kSndStateStopping; };

    h.gameLanguage = [] { return static_cast<u8>(g_language); };
    // The installers get the local table, since g_systemHooks is still being built here. What they
    // set can be overwritten by assignments further down.
    installSettingsHooks(h);
    installInputHooks(h);

    h.createResourceMgr = [] {
        // A second call keeps the existing manager and whatever it has loaded.
        if (!g_resourceMgr)
            g_resourceMgr = new CResourceMgr();
    };
    h.deleteResourceMgr = [] {
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
    };
    return h;
}

} // namespace

// Built during static initialisation, whose order between source files is not fixed, so other
// static initialisers must not rely on it.
SystemHooks g_systemHooks = defaultHooks();

// Judges success by the window handle alone. If both flags are set, full screen wins over
// borderless; buffer size, arenas and vsync are not used.
i32 windowOnlyGraInit(const GraphicsStartRequest& r)
{
    if (!g_appWindow)
        return -1;
    i32 mode = r.fullscreen ? 1 : (r.borderless ? 2 : 0);
    g_appWindow->create(r.width, r.height, mode, r.title, r.iconId);
    return g_appWindow->window ? 0 : -1;
}
