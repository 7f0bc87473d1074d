#pragma once
// Shared set-up of the sound tests: the manual audio clock, a file manager
// for resident handles, the sound manager, Ogg fixtures and their reference
// decode through vorbisfile alone.

#include "Core/File/FileMgr.h"
#include "Host/dsound/ManualAudio.h"
#include "Sound/win/CSndMgrWin.h"
#include "writers/OggWriter.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace soundtest {

using Plum::Sound::CSndPlayer;
using Plum::Sound::CSndRes;
using Plum::Sound::g_sndMgr;

// A resident handle over its own copy of `bytes` (as the pack and music paths make).
inline RefPtr<CFileHandle> residentHandle(const std::vector<std::uint8_t>& bytes)
{
    RefPtr<CFileHandle> h;
    g_fileMgr->openMemory(h, const_cast<std::uint8_t*>(bytes.data()), static_cast<u32>(bytes.size()));
    if (h)
        h->size = static_cast<u32>(bytes.size());
    return h;
}

// The PCM vorbisfile alone makes of a file (interleaved 16-bit).
inline std::vector<std::int16_t> referenceDecode(const std::vector<std::uint8_t>& bytes)
{
    struct Source {
        const std::vector<std::uint8_t>* b;
        size_t pos;
    } src{&bytes, 0};
    ov_callbacks cb{};
    cb.read_func = [](void* d, size_t s, size_t n, void* p) -> size_t {
        auto* q = static_cast<Source*>(p);
        size_t k = std::min(s * n, q->b->size() - q->pos);
        std::memcpy(d, q->b->data() + q->pos, k);
        q->pos += k;
        return k;
    };
    cb.seek_func = [](void* p, ogg_int64_t off, int whence) -> int {
        auto* q = static_cast<Source*>(p);
        q->pos = whence == SEEK_SET ? off : whence == SEEK_CUR ? q->pos + off : q->b->size() + off;
        return 0;
    };
    cb.tell_func = [](void* p) -> long { return static_cast<long>(static_cast<Source*>(p)->pos); };
    OggVorbis_File vf;
    std::vector<std::int16_t> out;
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) < 0)
        return out;
    char chunk[4096];
    int section = 0;
    long got;
    while ((got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) {
        size_t at = out.size();
        out.resize(at + static_cast<size_t>(got) / 2);
        std::memcpy(out.data() + at, chunk, static_cast<size_t>(got));
    }
    ov_clear(&vf);
    return out;
}

inline std::vector<std::uint8_t> ogg(std::uint64_t frames, std::vector<std::string> comments = {},
    std::uint32_t channels = 2, std::uint32_t rate = 44100)
{
    tools::OggSound s;
    s.frames = frames;
    s.channels = channels;
    s.rate = rate;
    s.signal = tools::OggSound::Signal::Noise;
    s.comments = std::move(comments);
    return tools::writeOgg(s);
}

// The manual audio clock, a file manager and a sound manager of the test's
// own. They go in the destructor, not at tear-down: the derived fixtures'
// members still hold players, sounds and file handles until then.
class SoundTest : public ::testing::Test {
protected:
    ~SoundTest() override
    {
        delete g_sndMgr;
        g_sndMgr = nullptr;
        if (ownFileMgr) {
            delete g_fileMgr;
            g_fileMgr = nullptr;
        }
    }
    void SetUp() override
    {
        if (!g_fileMgr) {
            g_fileMgr = new FileMgr(64);
            ownFileMgr = true;
        }
        Plum::Sound::SndInitParams p;
        p.players = 128;
        p.resources = 800;
        Plum::Sound::sndInit(&p);
        ASSERT_TRUE(g_sndMgr && g_sndMgr->hasDevice());
    }

    RefPtr<CSndRes> load(const std::vector<std::uint8_t>& bytes)
    {
        RefPtr<CSndRes> r;
        g_sndMgr->createFromHandle(r, residentHandle(bytes), 0);
        return r;
    }

    // Output frames as interleaved samples; the stereo fixtures compare whole.
    std::vector<std::int16_t> advance(std::size_t frames) { return audio.advance(frames); }

    host::test::ManualAudio audio;
    bool ownFileMgr = false;
};

} // namespace soundtest
