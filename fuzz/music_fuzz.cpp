// Music files on arbitrary bytes: the stored file read from the game folder
// and unscrambled (it must come back as the bytes that were scrambled), then
// made ready as a sound and its stream started, as the music track is.
#include "FuzzFolder.h"
#include "FuzzSeed.h"
#include "FuzzSound.h"
#include "OggPages.h"
#include "QuietLog.h"

#include "Core/File/FileMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/MusicScramble.h"
#include "Sound/win/CSndMgrWin.h"
#include "writers/MusicWriter.h"
#include "writers/OggWriter.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Plum::Sound::g_sndMgr;

CGameSoundMgr* g_music = nullptr;

std::vector<uint8_t> track(std::vector<std::string> comments)
{
    tools::OggSound s;
    s.frames = 20000;
    s.rate = 22050;
    s.comments = std::move(comments);
    return tools::scrambleMusic(tools::writeOgg(s));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    vwfuzz::quietEngineLog();
    vwfuzz::FuzzFolder::create(argc, argv);
    vwfuzz::startManualSound();
    g_music = new CGameSoundMgr();
    if (vwfuzz::seeding()) {
        vwfuzz::writeSeed("looped", track({"USING_BGM=1", "LOOPSTART=4000"}));
        vwfuzz::writeSeed("plain", track({}));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    // The stored bytes, with the checksums of the pages they hide put right.
    std::vector<uint8_t> plain(size);
    for (size_t i = 0; i < size; ++i)
        plain[i] = unscrambleMusicByte(data[i]);
    vwfuzz::fixOggPageChecksums(plain);
    std::vector<uint8_t> stored(size);
    for (size_t i = 0; i < size; ++i)
        stored[i] = scrambleMusicByte(plain[i]);

    vwfuzz::FuzzFolder folder;
    vwfuzz::FuzzFolder::write("gamedata/music.ogg", stored.data(), size);
    const u32 read = g_music->readMusicFile("gamedata/music.ogg");
    if (read != size || (size && std::memcmp(g_music->musicData, plain.data(), size) != 0))
        std::abort();

    g_music->readyMusic("gamedata/music.ogg");
    if (size > 0 && !g_music->musicRes)
        std::abort();
    if (g_music->musicRes && g_music->musicRes->mode == Plum::Sound::SndResMode_Streaming
        && g_music->musicRes->buffer) {
        g_music->musicRes->beginStream(-1);
        g_music->musicRes->Write(1);
        g_music->musicRes->Write(0);
        g_music->musicRes->endStream();
    }
    g_music->killMusic();
    g_sndMgr->update();
    g_fileMgr->poll(false);
    return 0;
}
