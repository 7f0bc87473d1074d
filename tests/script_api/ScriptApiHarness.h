#pragma once
// The script API's test world: the game's real managers, made headless in
// the boot's order (script host, game data, graphics resource table with the
// message windows and both fonts, game sound manager with the system sounds
// preloaded, character manager, item manager, map holder, map manager,
// script manager),
// over a resource manager, the animation runtime and a file manager without
// its checker thread that read a private gamedata/ written by the tools'
// writers. The script API registers through g_scriptApiHooks as the game's
// main does; input comes through the fake devices and the real input frame,
// the string lists from the writer, and each run's scripts in one bundle.
// Free of GoogleTest, so the fuzz target stands on it too.
//
// Scripts report through TestReport(...), a test-only function appended
// before the boot's empty terminator: each call records how many values it
// was given and each one's Lua type and value. There is no standard library
// in the game's states (no select, no type), so this is how a row sees what
// a function pushed, nil and missing results included.
//
// A row runs either on a context of its own (run: no current object unless
// the row pushes one) or as the update script of a character of its own
// (runAsCharacter: the character manager makes it the current object and
// resumes it in whole play frames).
//
// With the world, a whole frame is the in-game scene's: the harness holds a
// CGameTask in its play state on the row's area (loadArea) or on none, and
// each frame runs its update as the game application does. That play state
// needs a main player: without one it would be the death step, holding the
// world still, so a world whose row made no main player runs the character
// manager's passes alone.

#include "Core/File/DeferredFreeList.h"
#include "Core/File/FileMgr.h"
#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/CursorClientPos.h"
#include "Core/Input/InputSystem.h"
#include "Core/Input/PadState.h"
#include "Core/Random/CRandom.h"
#include "Core/Timer/VirtualVBlank.h"
#include "Graphics/CGraFrameArena.h"
#include "Host/dinput/FakeInput.h"
#include "Host/dsound/ManualAudio.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "Sound/win/CSndMgrWin.h"
#include "flow/Game/CGameTask.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/ScriptMgr/ScriptApiHooks.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"
#include "support/ScratchGameFolder.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "world/support/AnimationObjects.h"
#include "world/support/WorldManagers.h"
#include "writers/AreaWriter.h"
#include "writers/OggWriter.h"
#include "writers/PlfWriter.h"
#include "writers/ScriptBundleWriter.h"
#include "writers/StringListWriter.h"

#include <cstring>
#include <functional>
#include <lua.hpp>
#include <map>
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

// The file manager and deferred-free list a harness made itself, which go
// with that harness.
inline FileMgr*& harnessFileMgr()
{
    static FileMgr* made = nullptr;
    return made;
}
inline DeferredFreeList*& harnessDeferredFree()
{
    static DeferredFreeList* made = nullptr;
    return made;
}

// The sound manager over the manual audio clock and the file manager that
// sounds and gamedata/ are read through, made for each harness and taken down
// with it (a file manager that was there already is left alone). The file
// manager runs without its checker thread: each frame drains its rings on the
// main thread (drainFiles), so loads finish in a known frame.
inline void ensureSoundDevice()
{
    if (!g_deferredFree) {
        g_deferredFree = new DeferredFreeList();
        harnessDeferredFree() = g_deferredFree;
    }
    if (!g_fileMgr) {
        g_fileMgr = new FileMgr(64);
        g_fileMgr->ringMask.store(7);
        harnessFileMgr() = g_fileMgr;
    }
    static host::test::ManualAudio* audio = nullptr;
    if (!audio || host::test::ManualAudio::current() != audio) {
        delete audio;
        audio = new host::test::ManualAudio(false);
    }
    delete Plum::Sound::g_sndMgr;
    Plum::Sound::SndInitParams p;
    p.players = 128;
    p.resources = 800;
    Plum::Sound::sndInit(&p);
}

// Every queued read and close runs to its end, then the frame's poll.
inline void drainFiles()
{
    if (!g_fileMgr)
        return;
    for (int i = 0; i < 100000 && g_fileMgr->totalPendingCount() > 0; ++i) {
        g_fileMgr->process(false);
        g_fileMgr->poll(true);
    }
    g_fileMgr->poll(false);
    if (g_deferredFree)
        g_deferredFree->flip();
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
    // The enemy number whose update script runAsCharacter runs.
    static constexpr i32 kRowNumber = 9000;

    // The framework's managers alone (rows that bring their own world, files
    // or stand-in characters), or with the world over gamedata/.
    enum class Managers { Framework, World };

    explicit ScriptApiHarness(u32 frameRate = 60, Managers managers = Managers::Framework)
        : withWorld(managers == Managers::World)
    {
        g_frameRate = frameRate;
        g_language = 0;
        startInput();
        ensureSoundDevice();
        if (withWorld) {
            folder = std::make_unique<ScratchGameFolder>();
            // What the game's main makes before the boot scene.
            g_resourceMgr = new CResourceMgr();
            g_graFrameArena = new CGraFrameArena(2, 5);
            pixieInit(nullptr);
        }

        g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
        g_scriptHost = new CScriptHost();
        g_gameData = new CGameData();
        g_graResTable = new CGraResTable();
        installFonts();
        getSettingsData().BgmVolume = getSettingsData().SeVolume = 3;
        g_gameSoundMgr = new CGameSoundMgr();
        preloadSystemSounds();
        // Character manager, item manager, map holder, map manager, then the
        // script manager with the whole script API.
        if (withWorld) {
            worldtest::makeWorldManagers();
            // The scene as it stands once its area runs; entering it would
            // make the area map of its own that loadArea supplies instead.
            scene = std::make_unique<CGameTask>();
            scene->state = GAME_TASK_STATE_PLAY;
        } else {
            g_scriptMgr = new CScriptMgr();
        }
        // Ahead of the boot's terminator: the host stops at the first null name.
        g_scriptHost->addFunction(g_scriptHost->functionList(), {"TestReport", &TestReport});
        g_scriptHost->addFunction(g_scriptHost->functionList(), {"TestRowEnd", &TestRowEnd});
        g_scriptHost->addFunction(g_scriptHost->functionList(), ScriptFunctionEntry{});
        reports() = {};
        rowEnded() = false;
    }

    // In the order of the game's shut-down.
    ~ScriptApiHarness()
    {
        context.reset();
        rowCharacter.reset();
        scene.reset();
        if (withWorld) {
            worldtest::deleteWorldManagers();
        } else {
            delete g_scriptMgr;
            g_scriptMgr = nullptr;
        }
        // The in-game scene's map goes with the game application.
        map.reset();
        if (Plum::Sound::g_sndMgr)
            Plum::Sound::g_sndMgr->stopAll();
        delete g_gameSoundMgr;
        g_gameSoundMgr = nullptr;
        delete g_graResTable;
        g_graResTable = nullptr;
        if (withWorld) {
            // Loaded animation data keeps its file handles: it goes while the
            // file manager is still there.
            pixieShutdown();
            delete g_resourceMgr;
            g_resourceMgr = nullptr;
            drainFiles();
        }
        delete g_scriptHost;
        g_scriptHost = nullptr;
        if (withWorld)
            worldtest::deleteLateManagers();
        delete g_gameData;
        g_gameData = nullptr;
        delete g_graFrameArena;
        g_graFrameArena = nullptr;
        g_scriptApiHooks = ScriptApiHooks();
        for (CItemConsumeDataBase*& list : g_stringLists) {
            delete list;
            list = nullptr;
        }
        inputTerm();
        host::test::clearCursorClientPos();
        g_frameRate = 60;
        g_language = 0;
        delete Plum::Sound::g_sndMgr;
        Plum::Sound::g_sndMgr = nullptr;
        if (g_fileMgr && g_fileMgr == harnessFileMgr()) {
            drainFiles();
            delete g_fileMgr;
            g_fileMgr = nullptr;
        }
        harnessFileMgr() = nullptr;
        if (g_deferredFree && g_deferredFree == harnessDeferredFree()) {
            delete g_deferredFree;
            g_deferredFree = nullptr;
        }
        harnessDeferredFree() = nullptr;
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
        rowEnded() = false;
        rowSource = std::string("function ") + kFunction + "()\n" + lua + "\nend\n";
        installScripts();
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

    // Runs `lua` as the update script of a new active character of `type`
    // and `number` (rowCharacter): whole play frames until the body has run
    // to its end or `frames` frames have passed. The body runs once (the
    // script then waits out its frames); other characters' scripts run in
    // the same passes. Answers every report made.
    const std::vector<Report>& runAsCharacter(const std::string& lua, int frames = 1,
                                              CharacterType type = VW_CHARACTER_TYPE_ENEMY, i32 number = kRowNumber)
    {
        reports() = {};
        rowEnded() = false;
        addCharacterScripts(type, number, lua + "\nTestRowEnd()\nwhile true do Yield() end");
        installScripts();
        rowCharacter = put(type, number);
        for (int frame = 0; frame < frames && !rowEnded(); ++frame)
            this->frame();
        return reports();
    }

    // A character number's initialize and update scripts, in the bundle of
    // every later run (a player's go into the one chunk "player").
    void addCharacterScripts(CharacterType type, i32 number, const std::string& update,
                             const std::string& initialize = "VwCharacterSetNextState(VW_CHARACTER_STATE_ACTIVE)")
    {
        const char* word = type == VW_CHARACTER_TYPE_PLAYER ? "player"
                           : type == VW_CHARACTER_TYPE_ENEMY ? "enemy"
                           : type == VW_CHARACTER_TYPE_ITEM  ? "item"
                                                             : "gimmick";
        const std::string prefix = std::string(word) + "_" + std::to_string(number);
        const std::string chunk = type == VW_CHARACTER_TYPE_PLAYER ? std::string(word) : prefix;
        characterSources[chunk] += "function " + prefix + "_initialize()\n" + initialize + "\nend\n" + "function " +
                                   prefix + "_update()\n" + update + "\nend\n";
    }

    // A chunk of its own (a cut-scene's "demo_%04d") in every later run's bundle.
    void addChunk(const std::string& chunk, const std::string& lua) { characterSources[chunk] += lua; }

    // Bundles the row's function and the character scripts; characters put
    // afterwards find their scripts.
    void installScripts()
    {
        std::vector<tools::ScriptSource> sources;
        if (!rowSource.empty())
            sources.push_back({kChunk, rowSource});
        for (const auto& [chunk, lua] : characterSources)
            sources.push_back({chunk, lua});
        const std::vector<std::uint8_t> bundle = tools::buildScriptBundle(sources, tools::ChunkLayout::Source);
        g_scriptHost->installBundle(bundle.data(), u32(bundle.size()));
    }

    // A new character of the kind with that number and state, its script
    // for that state prepared (install the scripts first).
    std::shared_ptr<CCharacter> put(CharacterType type, i32 number, i32 state = VW_CHARACTER_STATE_ACTIVE)
    {
        const i32 id = g_charMgr->create(type);
        std::shared_ptr<CCharacter> c = g_charMgr->get(type, id);
        if (!c)
            return c;
        c->resourceId = number;
        c->state = state;
        c->runScript();
        return c;
    }
    std::shared_ptr<CCharacter> putMainPlayer(i32 number = 2000)
    {
        std::shared_ptr<CCharacter> player = put(VW_CHARACTER_TYPE_PLAYER, number);
        g_charMgr->setMainPlayer(player->id, player);
        return player;
    }
    // Leaves the current-object stack holding only a character that has
    // since been removed: character functions then act on nothing.
    void removeCurrentObject()
    {
        std::shared_ptr<CCharacter> gone = put(VW_CHARACTER_TYPE_ENEMY, 100, CHARACTER_STATE_NONE);
        g_scriptMgr->resetCurrentObject(gone);
        g_charMgr->remove(gone->type, gone->id);
    }
    // The character a key names, as the script functions find it.
    std::shared_ptr<CCharacter> character(CharacterType type, i32 id) const
    {
        return g_charMgr ? g_charMgr->get(type, id) : nullptr;
    }

    // Writes the area as gamedata/<name>, loads it as the in-game scene's
    // map and makes it the holder's and the script manager's current map;
    // false when it does not come to run.
    bool loadArea(const std::string& name, const tools::AreaDescription& area)
    {
        folder->write(name, tools::writeArea(area));
        g_gameData->exists = 1; // the map opens the file it is given, not the first area
        map = std::make_shared<CMap>();
        map->setFile(name.c_str());
        for (int i = 0; i < 64 && map->loadState != kMapRunning; ++i) {
            drainFiles();
            map->loadStep();
        }
        g_mapHolder->currentMap = map;
        g_scriptMgr->setCurrentMap(map);
        if (scene)
            scene->map = map;
        return map->loadState == kMapRunning;
    }

    // Writes gamedata/<file> with one object per name, each with the listed
    // animation numbers, and requests it as a character's animation file
    // would; it is ready after the next frame's resource step. The resource
    // manager holds the request's reference.
    CCharaAnimFile* requestAnimationFile(const std::string& file, const std::vector<std::string>& objects,
                                         const std::vector<u16>& animations)
    {
        folder->write(file, worldtest::animationObjects(objects, animations));
        auto* anim = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
        if (!g_resourceMgr->request(file.c_str(), anim)) {
            delete anim;
            return nullptr;
        }
        return anim;
    }
    // The character takes one count of the file and an instance of the
    // object named by its number, as loading does.
    void giveInstance(CCharacter& c, CCharaAnimFile& file) const
    {
        file.refs += 1;
        c.animFile = &file;
        g_pixieMgr->createInstance(&c.pixie, file.id, makeNameKey(std::to_string(c.resourceId).c_str()));
    }

    // A file of gamedata/.
    void writeData(const std::string& name, const std::vector<std::uint8_t>& bytes) const { folder->write(name, bytes); }

    // One whole frame: input; with the world and a main player the in-game
    // scene's play frame (its update and skipped draw, the script task, the
    // next file poll and resource step) as the game application runs it;
    // otherwise the character scripts, the characters' updates and the
    // manager's pass, then the managers' own steps.
    void frame()
    {
        inputStep();
        if (scene && g_charMgr && g_charMgr->getMainPlayer().lock()) {
            g_graFrameArena->advance(true);
            pixieFrame();
            scene->update();
            scene->drawSkipped();
            g_scriptHost->update();
            drainFiles();
            g_resourceMgr->update();
            return;
        }
        if (g_charMgr) {
            g_charMgr->runScripts();
            g_charMgr->updateAll();
            g_charMgr->update();
        }
        managerStep();
    }

    // The platform's input step and the mouse state, as each frame begins.
    void inputStep()
    {
        inputFrame();
        getMouseState().update();
    }

    // Whole frames until `done` holds; false when it never did within `most`.
    bool framesUntil(const std::function<bool()>& done, int most = 50)
    {
        for (int i = 0; i < most && !done(); ++i)
            frame();
        return done();
    }

    // The managers' own steps after the scene's scripts: the windows, the
    // script task, then the next frame's file poll and resource step.
    void managerStep()
    {
        if (g_graResTable && g_graResTable->messageWindowMgr)
            g_graResTable->messageWindowMgr->update();
        g_scriptHost->update();
        // Without the world, files and resources are the row's own business.
        if (withWorld) {
            drainFiles();
            g_resourceMgr->update();
        }
    }

    // The row ran to its end: its context finished (run) or its character's
    // update reached the end of the body (runAsCharacter).
    bool finished() const { return rowEnded() || (context && context->state() == ScriptContext::kFinished); }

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

    static bool& rowEnded()
    {
        static bool ended = false;
        return ended;
    }

    static int TestRowEnd(lua_State* L)
    {
        rowEnded() = true;
        lua_settop(L, 0);
        return 0;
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
    // The character runAsCharacter made, and the in-game scene's map.
    std::shared_ptr<CCharacter> rowCharacter;
    std::shared_ptr<CMap> map;
    // With the world: the in-game scene whose play state runs whole frames.
    std::unique_ptr<CGameTask> scene;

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

    const bool withWorld;
    // The world's gamedata/, removed after the destructor has run.
    std::unique_ptr<ScratchGameFolder> folder;
    std::string rowSource;
    std::map<std::string, std::string> characterSources;
    host::test::ScopedFakeInput fakeInput;
    host::test::FakePadState padState;
    tools::Bytes fontBytes;
    std::vector<std::uint8_t> stringListBytes[kStringListCount];
};

// The harness with the world's managers.
class ScriptApiWorld : public ScriptApiHarness {
public:
    explicit ScriptApiWorld(u32 frameRate = 60) : ScriptApiHarness(frameRate, Managers::World) {}
};

} // namespace scriptapitest
