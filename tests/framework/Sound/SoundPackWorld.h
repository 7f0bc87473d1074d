/*
 * Brings up the file system, resource manager and sound manager as globals, then writes a pack of
 * four entries and a table naming sounds by id. A test starts the pack load on mgr and calls
 * loadUntilReady, whose loop drives the file system and the resource manager by hand until both
 * files are in. Only then do the tests look up pack entries or register sounds from them.
 */
#pragma once
// A generated gamedata/ with the sound pack and the sound table, read
// through the real file system and resource manager.

#include "GameSoundTestSupport.h"

#include "Core/Pack/CMemPack.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/ResourceTestWorld.h"
#include "framework/Sound/SoundPreload.h"
#include "writers/PackWriter.h"

#include <chrono>
#include <thread>

namespace gsoundtest {

class SoundPackWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        fileSystemInit(nullptr);
        g_resourceMgr = new CResourceMgr;
        Plum::Sound::sndInit(nullptr);
        ASSERT_TRUE(g_sndMgr->hasDevice());
        getSettingsData().BgmVolume = getSettingsData().SeVolume = 3; // the steps live in the settings record
        mgr = std::make_unique<CGameSoundMgr>();

        door = ogg(4410);
        step = ogg(2205, {}, 1, 22050);
        // A run of 0x33 bytes cannot begin an Ogg stream, so this entry is found by name but gives
        // no sound buffer.
        std::vector<std::uint8_t> garbage(3000, 0x33);
        writePack("gamedata/SePack.arc",
            {{"door.ogg", door, 0}, {"step.ogg", step, 0}, {"broken.ogg", garbage, 0}, {"unlisted.ogg", door, 0}});
        std::vector<std::uint8_t> table = tools::writeSoundTable({
            {0, "door", 0},
            {5, "door", 0},
            {6, "STEP", 0},
            {7, "nofile", 0},
            {8, "broken", 0},
            {1000, "door", 0},
            {1200, "step", 0},
        });
        dir.write("gamedata/SoundDataBase.dat", table.data(), table.size());
    }

    void TearDown() override
    {
        // The game manager goes while the resource and sound managers still exist, and the file
        // system is shut down last, after everything that reads through it.
        g_sndMgr->stopAll();
        g_sndMgr->update();
        mgr.reset();
        g_sndMgr->update();
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
        delete g_sndMgr;
        g_sndMgr = nullptr;
        restest::shutDownFileSystem();
    }

    void writePack(const std::string& name, const std::vector<tools::PackFile>& files)
    {
        std::vector<std::uint8_t> pack = tools::writePack(files, false);
        dir.write(name, pack.data(), pack.size());
    }

    // Frames until the pack and the table are in (bounded so a broken build cannot hang).
    bool loadUntilReady()
    {
        for (int i = 0; i < 5000 && !mgr->isReady(); ++i) {
            fileSystemUpdate();
            g_resourceMgr->update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Running out of passes, after at least five seconds of sleeping, also ends here and
        // returns false, so callers must assert the result.
        return mgr->isReady();
    }

    vwtest::TempDir dir{true};
    host::test::ManualAudio audio;
    std::unique_ptr<CGameSoundMgr> mgr;
    // Kept so that tests can decode the same bytes for comparison or write them into another file.
    std::vector<std::uint8_t> door, step;
};

} // namespace gsoundtest
