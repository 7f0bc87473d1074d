#pragma once
// The script API's test world: the framework's real managers, made headless
// in the boot's order (script host, game data, graphics resource table with
// the message windows and both fonts, game sound manager with the system
// sounds preloaded, script manager), the script API registered through
// g_scriptApiHooks as the game's main does, input through the fake devices
// and the real input frame, the string lists from the writer, and a script
// bundle per run holding the row's Lua. Free of GoogleTest, so the fuzz
// target stands on it too.
//
// Scripts report through TestReport(...), a test-only function appended
// before the boot's empty terminator: each call records how many values it
// was given and each one's Lua type and value. There is no standard library
// in the game's states (no select, no type), so this is how a row sees what
// a function pushed, nil and missing results included.

#include "Core/File/FileMgr.h"
#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/CursorClientPos.h"
#include "Core/Input/InputSystem.h"
#include "Core/Input/PadState.h"
#include "Core/Random/CRandom.h"
#include "Core/Timer/VirtualVBlank.h"
#include "Host/dinput/FakeInput.h"
#include "Host/dsound/ManualAudio.h"
#include "Sound/win/CSndMgrWin.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/ScriptMgr/ScriptApiHooks.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"
#include "writers/OggWriter.h"
#include "writers/PlfWriter.h"
#include "writers/ScriptBundleWriter.h"
#include "writers/StringListWriter.h"

#include <cstring>
#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

namespace scriptapitest {

struct ReportedValue {
    int type = LUA_TNONE;
    double number = 0.0;
    std::string text;
    bool boolean = false;
};

// One TestReport call: its arguments, first to last.
using Report = std::vector<ReportedValue>;

// The sound manager over the manual audio clock and the file manager its
// sounds are read through: once per process, as the game makes them.
inline void ensureSoundDevice()
{
    static host::test::ManualAudio* audio = nullptr;
    if (audio)
        return;
    audio = new host::test::ManualAudio(false);
    if (!g_fileMgr)
        g_fileMgr = new FileMgr(64);
    Plum::Sound::SndInitParams p;
    p.players = 128;
    p.resources = 800;
    Plum::Sound::sndInit(&p);
}

class ScriptApiHarness {
public:
    static constexpr const char* kChunk = "row";
    static constexpr const char* kFunction = "row_main";
    // The system sounds the menus play, preloaded as the sound pack would.
    static constexpr i32 kSystemSounds[] = {10, 11, 12, 13, 14};
    // The client area is the logical screen: client pixels are screen pixels.
    static constexpr i32 kClientWidth = 960;
    static constexpr i32 kClientHeight = 544;

    explicit ScriptApiHarness(u32 frameRate = 60)
    {
        g_frameRate = frameRate;
        g_language = 0;
        startInput();
        ensureSoundDevice();

        g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
        g_scriptHost = new CScriptHost();
        g_gameData = new CGameData();
        g_graResTable = new CGraResTable();
        installFonts();
        getSettingsData().BgmVolume = getSettingsData().SeVolume = 3;
        g_gameSoundMgr = new CGameSoundMgr();
        preloadSystemSounds();
        g_scriptMgr = new CScriptMgr();
        // Ahead of the boot's terminator: the host stops at the first null name.
        g_scriptHost->addFunction(g_scriptHost->functionList(), {"TestReport", &TestReport});
        g_scriptHost->addFunction(g_scriptHost->functionList(), ScriptFunctionEntry{});
        reports() = {};
    }

    ~ScriptApiHarness()
    {
        context.reset();
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
        if (Plum::Sound::g_sndMgr)
            Plum::Sound::g_sndMgr->stopAll();
        delete g_gameSoundMgr;
        g_gameSoundMgr = nullptr;
        delete g_graResTable;
        g_graResTable = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        delete g_scriptHost;
        g_scriptHost = nullptr;
        g_scriptApiHooks = ScriptApiHooks();
        for (CItemConsumeDataBase*& list : g_stringLists) {
            delete list;
            list = nullptr;
        }
        inputTerm();
        host::test::clearCursorClientPos();
        g_frameRate = 60;
        g_language = 0;
    }

    ScriptApiHarness(const ScriptApiHarness&) = delete;
    ScriptApiHarness& operator=(const ScriptApiHarness&) = delete;

    // Runs `lua` as the body of one script function on a fresh context, one
    // resume per frame (Wait and Yield end a frame), until it returns or
    // `frames` frames have passed. `beforeFrame` sets up each frame's input
    // before the frame's input step. Answers every report made.
    const std::vector<Report>& run(const std::string& lua, int frames = 1,
                                   const std::function<void(int)>& beforeFrame = {})
    {
        reports() = {};
        const std::string source = std::string("function ") + kFunction + "()\n" + lua + "\nend\n";
        const std::vector<std::uint8_t> bundle =
            tools::buildScriptBundle({{kChunk, source}}, tools::ChunkLayout::Source);
        g_scriptHost->installBundle(bundle.data(), u32(bundle.size()));
        context = g_scriptHost->createContext();
        context->start(kChunk, kFunction);
        for (int frame = 0; frame < frames && context->state() != ScriptContext::kFinished; ++frame) {
            if (beforeFrame)
                beforeFrame(frame);
            inputStep();
            g_scriptHost->resume(context);
            managerStep();
        }
        return reports();
    }

    // One whole frame without scripts.
    void frame()
    {
        inputStep();
        managerStep();
    }

    // The platform's input step and the mouse state, as each frame begins.
    void inputStep()
    {
        inputFrame();
        getMouseState().update();
    }

    // The managers' own steps after the scene's scripts.
    void managerStep()
    {
        if (g_graResTable && g_graResTable->messageWindowMgr)
            g_graResTable->messageWindowMgr->update();
        g_scriptHost->cleanup();
    }

    bool finished() const { return context && context->state() == ScriptContext::kFinished; }

    CMessageWindowMgr& windows() { return *g_graResTable->messageWindowMgr; }

    // String lists in place, as the resource manager leaves them loaded.
    void setStringList(u8 language, const std::vector<tools::StringListEntry>& entries)
    {
        stringListBytes[language] = tools::writeStringList(entries);
        std::vector<std::uint8_t>& bytes = stringListBytes[language];
        delete g_stringLists[language];
        auto* table = new CItemConsumeDataBase;
        table->data = bytes.data();
        table->size = u32(bytes.size());
        table->onLoaded(bytes.data(), u32(bytes.size()), kStringListFileNames[language], nullptr);
        table->loaded = 1;
        g_stringLists[language] = table;
    }

    // Input for the next input step.
    host::test::FakeInput& input() { return fakeInput.get(); }
    void pressKeyOf(i32 action) { fakeInput->pressKey(getInputConfig().keyBinding[action]); }
    // The pad button bound to the action held from the next input step on
    // (a hat direction for the four direction bindings).
    void holdPadBinding(i32 action)
    {
        const CInputConfig& config = getInputConfig();
        const u32 mask = config.bindingMask(config.padBinding[action]);
        for (int b = 0; b < 12; ++b)
            if (mask & (1u << b))
                padState.buttons[b] = 0x80;
        if (mask & padbits::kHatUp)
            padState.pov = 0;
        if (mask & padbits::kHatRight)
            padState.pov = 9000;
        if (mask & padbits::kHatDown)
            padState.pov = 18000;
        if (mask & padbits::kHatLeft)
            padState.pov = 27000;
        fakeInput->setPad(0, padState);
    }
    // Axes 0 to 5: lX, lY, lZ, lRx, lRy, lRz, -1000 to 1000.
    void setPadAxis(int axis, dinput::LONG value)
    {
        padState.axes[axis] = value;
        fakeInput->setPad(0, padState);
    }
    void releasePad()
    {
        padState = host::test::FakePadState();
        fakeInput->setPad(0, padState);
    }
    void setMouse(i32 x, i32 y, bool left = false, bool right = false)
    {
        host::test::setCursorClientPos(x, y);
        fakeInput->mouseNext.rgbButtons[0] = left ? 0x80 : 0;
        fakeInput->mouseNext.rgbButtons[1] = right ? 0x80 : 0;
    }

    // The busy players whose sound is the preloaded sound `id`.
    int playing(i32 id) const
    {
        using Plum::Sound::g_sndMgr;
        const RefPtr<Plum::Sound::CSndRes> res = g_gameSoundMgr->preloadedSound(id);
        int count = 0;
        for (u32 i = 0; g_sndMgr && res && i < g_sndMgr->playerCount; ++i)
            if (g_sndMgr->players[i].isBusy() && g_sndMgr->players[i].res.get() == res.get())
                ++count;
        return count;
    }
    void stopSounds() const
    {
        if (Plum::Sound::g_sndMgr)
            Plum::Sound::g_sndMgr->stopAll();
    }

    static std::vector<Report>& reports()
    {
        static std::vector<Report> list;
        return list;
    }

    static int TestReport(lua_State* L)
    {
        Report report;
        const int count = lua_gettop(L);
        for (int i = 1; i <= count; ++i) {
            ReportedValue v;
            v.type = lua_type(L, i);
            if (v.type == LUA_TNUMBER)
                v.number = lua_tonumber(L, i);
            else if (v.type == LUA_TSTRING)
                v.text = lua_tostring(L, i);
            else if (v.type == LUA_TBOOLEAN)
                v.boolean = lua_toboolean(L, i) != 0;
            report.push_back(v);
        }
        reports().push_back(std::move(report));
        lua_settop(L, 0);
        return 0;
    }

    CScriptHost::ContextRef context;

private:
    void startInput()
    {
        getDisplaySettings().active = 1;
        g_inputDisabled = 0;
        // Devices of an earlier world in this process start from nothing held.
        std::memset(&g_padState, 0, sizeof(g_padState));
        std::memset(&g_keyboard, 0, sizeof(g_keyboard));
        std::memset(&g_mouse, 0, sizeof(g_mouse));
        CInputConfig& config = getInputConfig();
        for (i32 a = 0; a < kActionCount; ++a) {
            config.padBinding[a] = getDefaultPadBinding(a);
            config.keyBinding[a] = getDefaultKeyBinding(0, a);
        }
        for (i32 b = 0; b < CInputConfig::kPadButtons; ++b)
            config.padMasks[b] = getDefaultPadMaskOfLayout(b, false);
        fakeInput->plugPad("Generic USB Joystick");
        dinput::HINSTANCE instance = nullptr;
        dinput::HWND window = reinterpret_cast<dinput::HWND>(static_cast<std::uintptr_t>(0x3000));
        InputInitParams params{&instance, &window};
        inputInit(&params);
        host::test::setCursorClientPos(0, 0);
        CMouseState& mouse = getMouseState();
        mouse = CMouseState{};
        mouse.setViewport(0, 0, kClientWidth, kClientHeight);
        mouse.start(0, 0);
    }

    void installFonts()
    {
        tools::PlfFont font;
        font.doubleCellWidth = 64;
        font.cellSize = 64;
        std::vector<std::uint32_t> codes;
        for (std::uint32_t c = 0x20; c <= 0x7E; ++c)
            codes.push_back(c);
        codes.push_back(0x3042); // HIRAGANA A
        for (size_t i = 0; i < codes.size(); ++i)
            font.glyphs.push_back({codes[i], std::uint16_t(64 * (i % 16)), std::uint16_t(64 * (i / 16))});
        fontBytes = tools::writePlf(font);
        for (i32 slot = 0; slot < CMessageWindowMgr::kFontSlots; ++slot)
            windows().setFontData(slot, fontBytes.data() + 32, fontBytes.size() - 32);
    }

    void preloadSystemSounds()
    {
        static std::vector<std::uint8_t> sound; // resident handles read it in place
        if (sound.empty()) {
            tools::OggSound s;
            s.frames = 4410;
            sound = tools::writeOgg(s);
        }
        for (i32 id : kSystemSounds) {
            RefPtr<CFileHandle> handle;
            g_fileMgr->openMemory(handle, sound.data(), u32(sound.size()));
            if (handle)
                handle->size = u32(sound.size());
            RefPtr<Plum::Sound::CSndRes> res;
            Plum::Sound::g_sndMgr->createFromHandle(res, handle, 0);
            g_gameSoundMgr->preloaded[id] = {res, RefPtr<CMemPack>()};
        }
    }

    host::test::ScopedFakeInput fakeInput;
    host::test::FakePadState padState;
    tools::Bytes fontBytes;
    std::vector<std::uint8_t> stringListBytes[kStringListCount];
};

} // namespace scriptapitest
