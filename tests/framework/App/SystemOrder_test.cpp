/*
 * Checks the order in which start-up and shutdown call into the subsystems, and how one main loop
 * turn reacts to activation changes, a lost device and a missing settings file. The calls go
 * through the global hook table, filled here with lambdas that append a name to a shared log or
 * answer from a file-level flag. A test sets the flags, clears the log where needed, runs the real
 * function and compares the log with the expected list. The main loop tests extend the start-up
 * fixture, so they run with the same recorders in place.
 */
#include "Core/App/Platform.h"
#include "Core/App/PlatformGlobals.h"
#include "framework/App/CGameApp.h"
#include "framework/App/GameMain.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Display/GameWndProc.h"
#include "framework/Settings/SettingsData.h"
#include "FrameTestSupport.h"
#include "Host/win32/Display.h"
#include "Host/win32/Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Hook names in call order. Tests clear it right before the call they examine, so entries from an
// earlier step don't count.
std::vector<std::string> g_log;
// Copied in the graInit recorder, which only gets a reference, so tests can look at the request
// after initSystem() has returned.
GraphicsStartRequest g_request;
// What the graInit recorder returns: 0 lets the start-up go on, -1 makes it stop there.
i32 g_graInitResult = 0;
bool g_fullscreen = false;
bool g_deviceLost = false;
bool g_secondPad = false;

void log(const char* what) { g_log.push_back(what); }

// Writes into the global hook table, so it must run while a ScopedHooks object is alive; otherwise
// the recorders would stay in place for later tests.
void installRecorders()
{
    SystemHooks& h = g_systemHooks;
    h.inputConfigCreate = [] { log("inputConfigCreate"); };
    // False means that no settings were read, which is why g_settingsFileMissing is 1 after a
    // start-up through this table.
    h.settingsLoad = [] {
        log("settingsLoad");
        return false;
    };
    h.fileSystemInit = [] { log("fileSystemInit"); };
    h.graInit = [](const GraphicsStartRequest& r) {
        log("graInit");
        g_request = r;
        return g_graInitResult;
    };
    h.graUtilInit = [] { log("graUtilInit"); };
    h.pixieInit = [] { log("pixieInit"); };
    h.inputPreStart = [] { log("inputPreStart"); };
    h.centerWindowIfOffscreen = [] { log("centerWindowIfOffscreen"); };
    h.inputInit = [](win32::HINSTANCE, win32::HWND) { log("inputInit"); };
    // The two counts are checked inside the hook, so each start-up that gets as far as sound
    // repeats the check.
    h.sndInit = [](i32 players, i32 resources) {
        EXPECT_EQ(players, 128);
        EXPECT_EQ(resources, 800);
        log("sndInit");
    };
    h.setPixieTimeScale = [](f32) { log("setPixieTimeScale"); };
    h.setPadRepeat = [](i32, i32) { log("setPadRepeat"); };
    h.mouseStart = [](i32, i32) { log("mouseStart"); };
    h.deleteMapHolder = [] { log("deleteMapHolder"); };
    h.stopSoundStreams = [] { log("stopSoundStreams"); };
    h.deleteScriptMgr = [] { log("deleteScriptMgr"); };
    h.deleteMenuMgr = [] { log("deleteMenuMgr"); };
    h.deleteCharacterMgr = [] { log("deleteCharacterMgr"); };
    // Logged under the name deleteGameApp, which is the name to look for in the shutdown list. The
    // pointer is never followed, so a test may pass any address.
    h.deleteDrawContext = [](CDrawContext*) { log("deleteGameApp"); };
    h.deleteGameSoundMgr = [] { log("deleteGameSoundMgr"); };
    h.deleteGraResTable = [] { log("deleteGraResTable"); };
    h.deleteResourceMgr = [] { log("deleteResourceMgr"); };
    h.inputTerm = [] { log("inputTerm"); };
    h.fileSystemShutdown = [] { log("fileSystemShutdown"); };
    h.deleteScriptHost = [] { log("deleteScriptHost"); };
    h.deleteScreenView = [] { log("deleteScreenView"); };
    h.deleteItemMgr = [] { log("deleteItemMgr"); };
    h.deleteEventMap = [] { log("deleteEventMap"); };
    h.isExclusiveFullscreen = [] { return g_fullscreen; };
    // The argument goes into the log text, so a test can see the order of losing and gaining focus
    // and not just the number of calls.
    h.onActivate = [](bool active) { log(active ? "onActivate(true)" : "onActivate(false)"); };
    h.deviceLost = [] { return g_deviceLost; };
    h.recreateDevice = [](i32, i32, bool) {
        log("recreateDevice");
        return 0;
    };
    h.changeResolution = [](i32, i32, bool) { log("changeResolution"); };
    h.secondPadLayoutDetected = [] { return g_secondPad; };
    // Neither waits nor logs: a main loop turn must leave nothing in the log but the events a test
    // compares.
    h.waitVBlank = [] {};
}

// The display list, the display settings and the game settings are process-wide and lie outside
// the hook table, so ScopedHooks does not cover them and SetUp() and TearDown() reset them by
// hand.
class SystemOrder : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        g_graInitResult = 0;
        // A start-up of an earlier test leaves the display settings marked started.
        getDisplaySettings().initialised = 0;
        // The settingsLoad recorder changes nothing, so the values a test stores here are the ones
        // initSystem() works from.
        getSettingsData() = SettingsData{};
        installRecorders();
        host::test::setDisplays({host::test::makeDisplay("\\\\.\\DISPLAY1", win32::RECT{0, 0, 1920, 1080},
            {{1280, 720, 60}, {1920, 1080, 60}, {1600, 900, 60}})});
    }
    void TearDown() override
    {
        host::test::setDisplays({});
        getDisplaySettings().initialised = 0;
    }
    // Built before SetUp() installs the recorders and destroyed after TearDown(), so the saved
    // table comes back last.
    vwtest::ScopedHooks hooks;
};

TEST_F(SystemOrder, StartsAndStopsInTheFixedOrder)
{
    ASSERT_TRUE(initSystem());
    EXPECT_EQ(g_log, (std::vector<std::string>{"inputConfigCreate", "settingsLoad", "fileSystemInit", "graInit",
                         "graUtilInit", "pixieInit", "inputPreStart", "centerWindowIfOffscreen", "inputInit",
                         "sndInit", "setPixieTimeScale", "setPadRepeat", "mouseStart"}));
    EXPECT_EQ(g_settingsFileMissing, 1) << "no settings file was read";
    EXPECT_EQ(getDisplaySettings().initialised.load(), 1);
    EXPECT_STREQ(g_request.title, "Veilwalk: Ashen Paths");
    EXPECT_EQ(g_request.iconId, 101u);
    EXPECT_EQ(g_request.arenaVertexMB, 2u);
    EXPECT_EQ(g_request.arenaIndexMB, 5u);

    // shutdownSystem() gets an app with a draw context, so the draw context hook has something to
    // be called with. The test does not delete the app: g_gameApp must be null afterwards.
    g_gameApp = new CGameApp();
    g_gameApp->drawContext = reinterpret_cast<CDrawContext*>(&g_log); // only handed to the hook
    g_log.clear();
    shutdownSystem();
    EXPECT_EQ(g_log, (std::vector<std::string>{"deleteMapHolder", "stopSoundStreams", "deleteScriptMgr",
                         "deleteMenuMgr", "deleteCharacterMgr", "deleteGameApp", "deleteGameSoundMgr",
                         "deleteGraResTable", "deleteResourceMgr", "inputTerm", "fileSystemShutdown",
                         "deleteScriptHost", "deleteScreenView", "deleteItemMgr", "deleteEventMap"}));
    EXPECT_EQ(g_gameApp, nullptr);
    EXPECT_EQ(getDisplaySettings().modes, nullptr);
}

// graInit has to be the last entry: with -1 returned, none of the later steps from graUtilInit to
// mouseStart may run, and the display settings must not be marked as started.
TEST_F(SystemOrder, FailedGraphicsStartStopsTheStartUp)
{
    g_graInitResult = -1;
    EXPECT_FALSE(initSystem());
    EXPECT_EQ(g_log.back(), "graInit");
    EXPECT_EQ(getDisplaySettings().initialised.load(), 0);
    // The game ends here; the test stops the platform core the start-up made.
    platformShutdown();
}

TEST_F(SystemOrder, FullScreenSizeComesFromTheMonitorsList)
{
    struct Case {
        std::vector<host::DisplayMode> modes;
        i32 width;
        i32 height;
    };
    const Case cases[] = {
        {{{1280, 720, 60}, {1920, 1080, 60}, {1600, 900, 60}}, 1920, 1080}, // 1366x768 not listed: the largest
        {{{1366, 768, 60}, {1920, 1080, 60}}, 1366, 768},                   // listed: kept
        {{}, 1366, 768},                                                    // nothing listed: kept
    };
    for (const Case& c : cases) {
        // The monitor's list and the settings must be in place before initSystem(), which picks
        // the size. Each pass ends with shutdownSystem(), so the next one is a fresh start-up.
        host::test::setDisplays({host::test::makeDisplay("\\\\.\\DISPLAY1", win32::RECT{0, 0, 1920, 1080}, c.modes)});
        getSettingsData() = SettingsData{};
        getSettingsData().WindowMode = 1;
        getSettingsData().ResolutionWidth = 1366;
        getSettingsData().ResolutionHeight = 768;
        ASSERT_TRUE(initSystem());
        EXPECT_EQ(g_request.width, c.width);
        EXPECT_EQ(g_request.height, c.height);
        EXPECT_EQ(g_request.fullscreen, 1);
        shutdownSystem();
    }
}

// Mode 1 is exclusive full screen and mode 2 is borderless. Any other stored byte, such as 7 or
// 255, falls back to a plain window, and the live mode then reads 0 and not the stored number.
TEST_F(SystemOrder, EveryWindowModeButTheTwoFullScreenOnesStartsAPlainWindow)
{
    struct Case {
        u8 mode;
        bool fullscreen, borderless;
        i32 live;
    };
    for (const Case& c : {Case{0, false, false, 0}, Case{1, true, false, 1}, Case{2, false, true, 2},
             Case{3, false, false, 0}, Case{7, false, false, 0}, Case{255, false, false, 0}}) {
        // Converted to int because a u8 would be printed as a character.
        SCOPED_TRACE(int(c.mode));
        getSettingsData() = SettingsData{};
        getSettingsData().WindowMode = c.mode;
        ASSERT_TRUE(initSystem());
        EXPECT_EQ(g_request.fullscreen, c.fullscreen);
        EXPECT_EQ(g_request.borderless, c.borderless);
        EXPECT_EQ(getDisplaySettings().windowMode.load(), c.live);
        shutdownSystem();
    }
}

// Adds a reset of the flags and the activation queue, which are global and would otherwise carry a
// state from one test into the next turn.
class MainLoop : public SystemOrder {
protected:
    void SetUp() override
    {
        SystemOrder::SetUp();
        g_fullscreen = false;
        g_deviceLost = false;
        g_secondPad = false;
        // With 1 left over from a start-up test, a turn could reload the settings and put an extra
        // entry in the log.
        g_settingsFileMissing = 0;
        g_minimizedOnDeactivate = 0;
        CMutexLock lock(g_activateQueueMutex);
        g_activateQueue.clear();
    }
};

TEST_F(MainLoop, ActivationChangesReachTheMainLoopThroughTheQueue)
{
    // The window thread's procedure queues them...
    GameWndProc(nullptr, win32::WM_ACTIVATEAPP, 0, 0);
    GameWndProc(nullptr, win32::WM_ACTIVATEAPP, 1, 0);
    {
        // The inner block gives the mutex back before mainLoopTurn() works on the same queue.
        CMutexLock lock(g_activateQueueMutex);
        EXPECT_EQ(g_activateQueue, (std::vector<u32>{0, 1}));
    }
    // ...and in exclusive full screen the main loop acts on each in order.
    g_fullscreen = true;
    g_log.clear();
    mainLoopTurn();
    EXPECT_EQ(g_log, (std::vector<std::string>{"onActivate(false)", "onActivate(true)"}));
    EXPECT_EQ(g_minimizedOnDeactivate, 0);
    CMutexLock lock(g_activateQueueMutex);
    EXPECT_TRUE(g_activateQueue.empty());
}

// The change must leave the queue even though nobody acts on it; an entry left behind would reach
// onActivate in a later full-screen turn.
TEST_F(MainLoop, OutsideFullScreenActivationOnlyDrainsTheQueue)
{
    GameWndProc(nullptr, win32::WM_ACTIVATEAPP, 0, 0);
    g_log.clear();
    mainLoopTurn();
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(g_minimizedOnDeactivate, 0);
    CMutexLock lock(g_activateQueueMutex);
    EXPECT_TRUE(g_activateQueue.empty());
}

TEST_F(MainLoop, LostDeviceTurnsOnlyRecreateIt)
{
    struct CountingScene : CAppTask {
        int updates = 0;
        void update() override { ++updates; }
    };
    // A manual clock keeps real time from passing between the two turns.
    vwtest::AlignedManualClock clock;
    g_gameApp = new CGameApp();
    auto* scene = new CountingScene();
    g_gameApp->current = scene;
    g_deviceLost = true;
    g_log.clear();
    mainLoopTurn();
    // Both calls belong to the same turn, and the scene gets no update in it. Once the device is
    // back, the next turn updates the scene once without calling for anything else.
    EXPECT_EQ(g_log, (std::vector<std::string>{"recreateDevice", "changeResolution"}));
    EXPECT_EQ(scene->updates, 0);
    g_deviceLost = false;
    mainLoopTurn();
    EXPECT_EQ(scene->updates, 1);
    delete g_gameApp;
    g_gameApp = nullptr;
}

// Two turns run per case, so a log size of 1 shows that the reload is not repeated. The flag drops
// to 0 in the second case as well, where the missing file leads to no reload, and in the first
// although the recorder reports failure again.
TEST_F(MainLoop, SettingsReloadAfterTheFirstFrameOnlyWhenMissingWithTheSecondPadLayout)
{
    struct Case {
        u8 missing;
        bool secondPad;
        size_t loads;
    };
    for (const Case& c : {Case{1, true, 1}, Case{1, false, 0}, Case{0, true, 0}}) {
        g_settingsFileMissing = c.missing;
        g_secondPad = c.secondPad;
        g_log.clear();
        mainLoopTurn();
        mainLoopTurn();
        EXPECT_EQ(g_log.size(), c.loads) << int(c.missing) << c.secondPad;
        EXPECT_EQ(g_settingsFileMissing, 0);
    }
}

} // namespace
