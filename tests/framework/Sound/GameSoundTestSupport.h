#pragma once
// A game sound manager over the manual audio clock, with sounds put straight
// into its preloaded map, a sound table built in memory, and characters that
// are plain test records standing in for the world's.

#include "../../Sound/SoundTestSupport.h"

#include "Core/File/FileSystem.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/SoundCharacter.h"
#include "support/TempDir.h"
#include "writers/SoundTableWriter.h"

#include <memory>

namespace gsoundtest {

using namespace soundtest;

struct TestCharacter {
    f32 x = 0, y = 0, z = 0;
};

// A character as the sound manager holds it: the world's type stays opaque here.
inline std::shared_ptr<CCharacter> asCharacter(const std::shared_ptr<TestCharacter>& c)
{
    return std::shared_ptr<CCharacter>(c, reinterpret_cast<CCharacter*>(c.get()));
}

inline bool testPosition(const CCharacter& c, f32* x, f32* y, f32* z)
{
    const auto& t = reinterpret_cast<const TestCharacter&>(c);
    *x = t.x;
    *y = t.y;
    *z = t.z;
    return true;
}

class GameSoundTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        setCharacterPositionHook(&testPosition);
        getSettingsData().BgmVolume = getSettingsData().SeVolume = 3; // the steps live in the settings record
        mgr = std::make_unique<CGameSoundMgr>();
    }
    void TearDown() override { mgr.reset(); }

    // Sound table records, loaded in place as the resource manager would.
    void setTable(const std::vector<tools::SoundTableRecord>& records)
    {
        tableBytes = tools::writeSoundTable(records);
        auto* t = new CSoundDataBase;
        t->onLoaded(tableBytes.data(), static_cast<u32>(tableBytes.size()), CSoundDataBase::kFileName, nullptr);
        t->loaded = 1;
        mgr->soundTable = t;
    }

    // A preloaded effect of `frames` frames under `id`.
    void preload(i32 id, std::uint64_t frames = 44100)
    {
        sounds.push_back(ogg(frames));
        mgr->preloaded[id] = {load(sounds.back()), RefPtr<CMemPack>()};
    }

    void listenAt(f32 x, f32 y)
    {
        listener->x = x;
        listener->y = y;
        mgr->setListener(asCharacter(listener));
    }

    // The busy players of the pool.
    std::vector<CSndPlayer*> busyPlayers()
    {
        std::vector<CSndPlayer*> out;
        for (u32 i = 0; i < g_sndMgr->playerCount; ++i)
            if (g_sndMgr->players[i].isBusy())
                out.push_back(&g_sndMgr->players[i]);
        return out;
    }

    std::unique_ptr<CGameSoundMgr> mgr;
    std::shared_ptr<TestCharacter> listener = std::make_shared<TestCharacter>();
    std::vector<std::uint8_t> tableBytes;
    std::vector<std::vector<std::uint8_t>> sounds;
};

} // namespace gsoundtest
