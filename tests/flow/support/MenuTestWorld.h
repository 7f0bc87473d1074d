#pragma once
// The menus' world in tests: the resource manager over a private gamedata/,
// the Pixie runtime, the message windows, the game sound manager on the
// manual audio clock with one short sound per menu sound id, the input
// configuration on its defaults, the mouse on the plain 960 x 544 screen,
// and the menu manager. Input is set straight into the devices' per-frame
// state and cleared after each frame.

#include "../../Sound/SoundTestSupport.h"
#include "framework/Resource/ResourceTestWorld.h"
#include "world/Map/MapTableRelease.h"

#include "Core/Input/CKeyboardDevice.h"
#include "Core/Input/PadState.h"
#include "Graphics/CGraFrameArena.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Settings/DefaultBindings.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "writers/PxdWriter.h"
#include "writers/SoundTableWriter.h"

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace menutest {

// The sound ids the menus play.
inline const std::vector<i32>& menuSoundIds()
{
    static const std::vector<i32> ids = {10, 11, 12, 13, 14, 17, 21, 23, 24, 25, 26, 59, 65, 66, 335, 503};
    return ids;
}

// One animation of a test file: number, frames, played once or looping.
struct TestAnimation {
    u16 number;
    u32 frames = 1;
    bool once = false;
};

inline std::vector<u8> menuAnimationFile(const char* object, const std::vector<TestAnimation>& animations)
{
    using namespace tools;
    PxdFile f;
    PxdObject o;
    o.name = object;
    for (const TestAnimation& t : animations) {
        PxdAnimation a;
        a.number = t.number;
        a.keyframes = t.once ? std::vector<PxdKeyframe>{{0, 0, 0, 0}, {t.frames, 8, 0, 0}}
                             : std::vector<PxdKeyframe>{{0, 1, 0, 0}, {t.frames, 2, 0, 0}};
        a.root = pxdQuadPart("quad", 1, 8, 8);
        o.animations.push_back(a);
    }
    f.elements.push_back(o);
    std::vector<u8> pixels(8 * 8 * 4, 0xFF);
    f.textures.push_back(pxdTexture32("tex", 8, 8, pixels));
    return writePxd(f);
}

class MenuWorld : public restest::ResourceWorld {
protected:
    void SetUp() override
    {
        ResourceWorld::SetUp();
        g_graFrameArena = new CGraFrameArena(2, 5);
        pixieInit(nullptr);
        ASSERT_NE(g_pixieMgr, nullptr);
        g_graResTable = new CGraResTable();
        Plum::Sound::SndInitParams p;
        p.players = 128;
        p.resources = 800;
        Plum::Sound::sndInit(&p);
        ASSERT_TRUE(Plum::Sound::g_sndMgr && Plum::Sound::g_sndMgr->hasDevice());
        getSettingsData().BgmVolume = getSettingsData().SeVolume = 3;
        g_gameSoundMgr = new CGameSoundMgr();
        std::vector<tools::SoundTableRecord> table;
        for (i32 id : menuSoundIds())
            table.push_back({static_cast<std::uint32_t>(id), "menu", 0});
        tableBytes = tools::writeSoundTable(table);
        soundTable = std::make_unique<CSoundDataBase>();
        soundTable->onLoaded(tableBytes.data(), static_cast<u32>(tableBytes.size()), CSoundDataBase::kFileName,
            nullptr);
        soundTable->loaded = 1;
        g_gameSoundMgr->soundTable = soundTable.get();
        for (i32 id : menuSoundIds()) {
            sounds.push_back(soundtest::ogg(4410));
            RefPtr<Plum::Sound::CSndRes> r;
            Plum::Sound::g_sndMgr->createFromHandle(r, soundtest::residentHandle(sounds.back()), 0);
            soundOf[r.get()] = id;
            g_gameSoundMgr->preloaded[id] = {r, RefPtr<CMemPack>()};
        }
        resetInput();
        g_menuMgr = new CMenuMgr();
    }
    void TearDown() override
    {
        deleteMenuMgr();
        if (g_gameSoundMgr)
            g_gameSoundMgr->soundTable = nullptr;
        delete g_gameSoundMgr;
        g_gameSoundMgr = nullptr;
        // The sound manager's sounds hold file handles: it goes before the file system.
        delete Plum::Sound::g_sndMgr;
        Plum::Sound::g_sndMgr = nullptr;
        delete g_graResTable;
        g_graResTable = nullptr;
        // The animation data holds file handles: it goes before the file system.
        pixieShutdown();
        delete g_graFrameArena;
        g_graFrameArena = nullptr;
        // The map tables are the resource manager's: they go with it.
        maptest::releaseMapTables();
        ResourceWorld::TearDown();
    }

    // Loads a loose "ch<number>.pxd" through the resource manager.
    void loadAnimationFile(i32 number, const std::vector<u8>& bytes)
    {
        const std::string name = "ch" + std::to_string(number) + ".pxd";
        writeData(name, bytes);
        auto* file = new CCharaAnimFile(nextDataId++, false);
        ASSERT_TRUE(g_resourceMgr->request(name.c_str(), file));
        ASSERT_TRUE(stepUntil([&] { return file->loaded != 0 || file->failed(); }));
        ASSERT_EQ(file->loaded, 1);
    }

    static void resetInput()
    {
        std::memset(&g_padState, 0, sizeof(g_padState));
        std::memset(&g_keyboard, 0, sizeof(g_keyboard));
        g_inputDisabled = 0;
        getDisplaySettings().active = 1;
        CInputConfig& c = getInputConfig();
        for (i32 a = 0; a < kActionCount; ++a) {
            c.padBinding[a] = getDefaultPadBinding(a);
            c.keyBinding[a] = getDefaultKeyBinding(0, a);
        }
        for (i32 b = 0; b < CInputConfig::kPadButtons; ++b)
            c.padMasks[b] = getDefaultPadMaskOfLayout(b, false);
        c.buttonGuide = 0;
        c.keyboardMode = 1;
        CMouseState& m = getMouseState();
        m.enabled = 1;
        m.width = 960;
        m.height = 544;
        m.x = m.y = -100;
        clearFrameInput();
    }
    // What one frame's devices said goes away after the frame.
    static void clearFrameInput()
    {
        std::memset(g_keyboard.down, 0, sizeof g_keyboard.down);
        std::memset(g_keyboard.triggered, 0, sizeof g_keyboard.triggered);
        std::memset(g_keyboard.repeat, 0, sizeof g_keyboard.repeat);
        g_padState.held = g_padState.triggered = g_padState.repeat = 0;
        getMouseState().events = 0;
        getMouseState().moved = 0;
    }
    // The action's key goes down this frame.
    static void press(i32 action) { pressKey(u32(getInputConfig().keyBinding[action])); }
    static void pressKey(u32 code)
    {
        g_keyboard.down[code] = g_keyboard.triggered[code] = g_keyboard.repeat[code] = 0x80;
    }
    // The action's key is held and repeats this frame.
    static void repeat(i32 action)
    {
        const u32 code = u32(getInputConfig().keyBinding[action]);
        g_keyboard.down[code] = g_keyboard.repeat[code] = 0x80;
    }
    static void pointAt(i32 x, i32 y, bool moved = true)
    {
        getMouseState().x = x;
        getMouseState().y = y;
        getMouseState().moved = moved ? 1 : 0;
    }
    static void click(i32 x, i32 y)
    {
        pointAt(x, y);
        getMouseState().events |= mouseevent::kPrimaryPressed | mouseevent::kPrimaryHeld;
    }
    static void mouseEvent(u32 events) { getMouseState().events |= events; }

    // One frame of the animations.
    void animationFrame()
    {
        g_graFrameArena->advance(true);
        pixieFrame();
        g_pixieMgr->runUpdate();
        g_pixieMgr->runBuild();
    }

    // The sounds started since the last call, by id, each with its player's
    // level; the players are stopped.
    struct Played {
        i32 id;
        u8 level;
        bool operator==(const Played&) const = default;
    };
    std::vector<Played> takeSoundsWithLevels()
    {
        std::vector<Played> out;
        for (u32 i = 0; i < Plum::Sound::g_sndMgr->playerCount; ++i) {
            Plum::Sound::CSndPlayer& player = Plum::Sound::g_sndMgr->players[i];
            if (!player.isBusy())
                continue;
            auto found = soundOf.find(player.res.get());
            out.push_back({found == soundOf.end() ? -1 : found->second, player.levelA});
            player.stop();
        }
        return out;
    }
    std::vector<i32> takeSounds()
    {
        std::vector<i32> ids;
        for (const Played& p : takeSoundsWithLevels())
            ids.push_back(p.id);
        return ids;
    }

    host::test::ManualAudio audio;
    std::vector<std::uint8_t> tableBytes;
    std::unique_ptr<CSoundDataBase> soundTable;
    std::vector<std::vector<std::uint8_t>> sounds;
    std::map<const Plum::Sound::CSndRes*, i32> soundOf;
    i32 nextDataId = 5000;
};

} // namespace menutest
