// Ogg Vorbis sound files on arbitrary bytes (page checksums put right),
// through the sound manager on the
// manual audio clock: the open (on memory or streamed by the file's tags),
// then for a streamed sound the refills of both buffer halves across its loop
// positions, as the stream thread would make them.
#include "FuzzSeed.h"
#include "FuzzSound.h"
#include "OggPages.h"
#include "QuietLog.h"

#include "Core/File/FileMgr.h"
#include "Sound/CSndRes.h"
#include "Sound/win/CSndMgrWin.h"
#include "writers/OggWriter.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Plum::Sound::CSndRes;
using Plum::Sound::g_sndMgr;

std::vector<uint8_t> ogg(u64 frames, u32 channels, std::vector<std::string> comments)
{
    tools::OggSound s;
    s.frames = frames;
    s.channels = channels;
    s.rate = 22050;
    s.signal = tools::OggSound::Signal::Noise;
    s.comments = std::move(comments);
    return tools::writeOgg(s);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    vwfuzz::quietEngineLog();
    vwfuzz::startManualSound();
    if (vwfuzz::seeding()) {
        vwfuzz::writeSeed("effect", ogg(2000, 1, {}));
        vwfuzz::writeSeed("stream-loop", ogg(30000, 2, {"USING_BGM=1", "LOOPSTART=11025", "LOOPLENGTH=22050"}));
        vwfuzz::writeSeed("stream-odd", ogg(3000, 1, {"USING_BGM=1", "LOOPSTART=5000", "LOOPLENGTH=0"}));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > (1u << 20))
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    vwfuzz::fixOggPageChecksums(bytes);
    RefPtr<CFileHandle> file;
    g_fileMgr->openMemory(file, bytes.data(), static_cast<u32>(bytes.size()));
    if (!file)
        return 0;
    file->size = static_cast<u32>(bytes.size());
    RefPtr<CSndRes> r;
    g_sndMgr->createFromHandle(r, file, 0);
    file.reset();
    if (!r)
        std::abort();
    if (r->mode == Plum::Sound::SndResMode_Streaming && r->buffer) {
        // Two loops, then the drain after the last, one buffer half at a time.
        r->beginStream(2);
        for (u32 i = 0; i < 6; ++i)
            r->Write((i + 1) % 2);
        if (r->loopStart >= r->loopEnd && r->loopEnd != 0)
            std::abort();
        r->endStream();
    } else if (r->mode != Plum::Sound::SndResMode_OnMemory) {
        std::abort();
    }
    r.reset();
    g_sndMgr->update();
    g_fileMgr->poll(false);
    return 0;
}
