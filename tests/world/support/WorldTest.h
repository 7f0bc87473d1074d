#pragma once
// The world on its real managers, made and deleted in the game's order: files
// and resources over a private gamedata/ folder, the Pixie runtime, the script
// host with the test script module, game data, the graphics resource table,
// the game sound manager on the manual audio clock, the character manager,
// the map holder and map manager, the script manager. Tests install their
// Lua sources and run play frames.

#include "../../Pixie/PixieTestSupport.h"
#include "../../Sound/SoundTestSupport.h"
#include "../../framework/Resource/ResourceTestWorld.h"
#include "../Map/MapTableRelease.h"
#include "AnimationObjects.h"
#include "TestScriptModule.h"
#include "WorldManagers.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Graphics/CGraFrameArena.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "writers/PxdWriter.h"
#include "writers/ScriptBundleWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace worldtest {

class WorldTest : public restest::ResourceWorld {
protected:
    void SetUp() override
    {
        ResourceWorld::SetUp();
        marks().clear();
        g_frameRate = 60;
        g_graFrameArena = new CGraFrameArena(2, 5);
        ASSERT_EQ(pixieInit(nullptr), 0);
        Plum::Sound::SndInitParams sound;
        sound.players = 128;
        sound.resources = 800;
        Plum::Sound::sndInit(&sound);

        g_scriptHost = new CScriptHost();
        registerTestScriptModule(*g_scriptHost);
        g_gameData = new CGameData();
        g_graResTable = new CGraResTable();
        g_gameSoundMgr = new CGameSoundMgr();
        makeWorldManagers();
    }

    void TearDown() override
    {
        deleteWorldManagers();
        delete g_gameSoundMgr;
        g_gameSoundMgr = nullptr;
        // The sound manager's sounds hold file handles: it goes before the file system.
        delete Plum::Sound::g_sndMgr;
        Plum::Sound::g_sndMgr = nullptr;
        delete g_graResTable;
        g_graResTable = nullptr;
        // Loaded animation data keeps its file handles: it goes while the
        // file manager is still there.
        pixieShutdown();
        // The map tables are the resource manager's: they go with it.
        maptest::releaseMapTables();
        ResourceWorld::TearDown();
        delete g_scriptHost;
        g_scriptHost = nullptr;
        deleteLateManagers();
        delete g_gameData;
        g_gameData = nullptr;
        delete g_graFrameArena;
        g_graFrameArena = nullptr;
    }

    void installScripts(const std::vector<tools::ScriptSource>& sources)
    {
        const std::vector<std::uint8_t> bundle = tools::buildScriptBundle(sources);
        ASSERT_TRUE(g_scriptHost->installBundle(bundle.data(), u32(bundle.size())));
    }

    // One play frame as the in-game scene runs the world: the character
    // scripts, the characters' own updates, the heartbeat, the manager's
    // pass, then the script task's clean-up and the next resource step.
    void playFrame()
    {
        g_charMgr->runScripts();
        g_charMgr->updateAll();
        g_charMgr->updateHeartbeat();
        g_charMgr->update();
        g_scriptHost->update();
        step();
    }

    // A new character of the kind with that number, its script prepared.
    std::shared_ptr<CCharacter> put(CharacterType type, i32 number)
    {
        const i32 id = g_charMgr->create(type);
        std::shared_ptr<CCharacter> c = g_charMgr->get(type, id);
        c->resourceId = number;
        c->runScript();
        return c;
    }

    // A new character of the kind with that number at a position, no script prepared.
    std::shared_ptr<CCharacter> at(CharacterType type, i32 number, f32 x, f32 y)
    {
        auto c = g_charMgr->get(type, g_charMgr->create(type));
        c->resourceId = number;
        c->x = x;
        c->y = y;
        return c;
    }

    std::shared_ptr<CCharacter> putMainPlayer(i32 number = 2000)
    {
        auto player = put(VW_CHARACTER_TYPE_PLAYER, number);
        g_charMgr->setMainPlayer(player->id, player);
        return player;
    }

    // An animation file in gamedata/ with one object per name, each with the
    // listed animation numbers, requested and loaded.
    CCharaAnimFile* loadAnimationFile(const std::string& file, const std::vector<std::string>& objects,
        const std::vector<u16>& animations)
    {
        writeData(file, animationObjects(objects, animations));
        auto* anim = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
        EXPECT_TRUE(g_resourceMgr->request(file.c_str(), anim));
        EXPECT_TRUE(stepUntil([&] { return anim->state == kResourceReady || anim->failed(); }));
        EXPECT_EQ(anim->state, kResourceReady);
        return anim;
    }

    // The running contexts the host still holds.
    size_t contexts() const { return g_scriptHost->contextCount(); }

    pixietest::FakeTextures textures;
    host::test::ManualAudio audio;
};

} // namespace worldtest
