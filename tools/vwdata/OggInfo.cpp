// vwdata support for Ogg Vorbis sounds and scrambled music files: rate,
// channels, length, the loop tags and the loop the engine plays from them.
#include "vwdata/Command.h"

#include "Sound/LoopTags.h"
#include "framework/Sound/MusicScramble.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// A read cursor over bytes it does not own. They must outlive the OggVorbis_File that uses it, and
// pos stays between 0 and their size.
struct Source {
    const vwdata::Bytes* bytes;
    size_t pos;
};

size_t readCb(void* dst, size_t size, size_t count, void* p)
{
    auto* s = static_cast<Source*>(p);
    // Clamped to what is left, so the last read comes back short and the next returns 0, which
    // vorbisfile takes as the end. pos never exceeds the size, so the subtraction cannot wrap.
    size_t n = std::min(size * count, s->bytes->size() - s->pos);
    std::memcpy(dst, s->bytes->data() + s->pos, n);
    s->pos += n;
    return n;
}

int seekCb(void* p, ogg_int64_t offset, int whence)
{
    auto* s = static_cast<Source*>(p);
    // Signed arithmetic lets offsets run backwards: SEEK_END with -100 on 1000 bytes gives 900.
    long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(s->pos)
                                                                 : static_cast<long long>(s->bytes->size());
    long long target = base + offset;
    // The position just past the last byte is allowed, since vorbisfile seeks there to learn the
    // length. A refused seek leaves pos where it was.
    if (target < 0 || target > static_cast<long long>(s->bytes->size()))
        return -1;
    s->pos = static_cast<size_t>(target);
    return 0;
}

long tellCb(void* p) { return static_cast<long>(static_cast<Source*>(p)->pos); }

bool isOgg(const vwdata::Bytes& d) { return d.size() >= 4 && std::memcmp(d.data(), "OggS", 4) == 0; }

bool isScrambledOgg(const vwdata::Bytes& d)
{
    if (d.size() < 4)
        return false;
    const char magic[4] = {'O', 'g', 'g', 'S'};
    // Undoes the scrambling on four bytes only, so probing a large file needs no copy.
    for (int i = 0; i < 4; ++i)
        if (unscrambleMusicByte(d[i]) != static_cast<u8>(magic[i]))
            return false;
    return true;
}

// The plain Ogg bytes of a sound or a music file.
vwdata::Bytes plain(const vwdata::Bytes& d)
{
    if (!isScrambledOgg(d))
        return d;
    // Works on a copy because the caller's bytes are const and info still reports on them.
    vwdata::Bytes out = d;
    unscrambleMusic(out.data(), out.size());
    return out;
}

bool probe(const std::string&, const vwdata::Bytes& data) { return isOgg(data) || isScrambledOgg(data); }

int info(const std::string& path, const vwdata::Bytes& data)
{
    const bool scrambled = isScrambledOgg(data);
    vwdata::Bytes bytes = plain(data);
    Source src{&bytes, 0};
    OggVorbis_File vf;
    // The close callback is null because the bytes belong to this function; ov_clear then frees
    // only the decoder's own state.
    const ov_callbacks cb = {readCb, seekCb, nullptr, tellCb};
    // When opening fails, vorbisfile has already cleared vf, so this path needs no ov_clear.
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) < 0) {
        std::fprintf(stderr, "vwdata: %s: not an Ogg Vorbis stream\n", path.c_str());
        return 1;
    }
    vorbis_info* vi = ov_info(&vf, -1);
    // Link -1 asks for the whole file. The result can be a negative error code, hence the sign
    // tests before total is used below.
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    std::printf("%s: Ogg Vorbis%s, %zu bytes\n", path.c_str(), scrambled ? " (scrambled music file)" : "",
        data.size());
    if (vi)
        std::printf("  %d channels, %ld Hz\n", vi->channels, vi->rate);
    std::printf("  length: %lld samples", static_cast<long long>(total));
    // For example, 441000 samples at 44100 Hz print as 10.000 s.
    if (vi && vi->rate > 0 && total >= 0)
        std::printf(" (%.3f s)", static_cast<double>(total) / static_cast<double>(vi->rate));
    std::printf("\n");
    vorbis_comment* vc = ov_comment(&vf, -1);
    // Without a comment block the tags keep their defaults, and the mode and loop below are still
    // worked out from them.
    Plum::Sound::LoopTags tags;
    if (vc) {
        // Comments carry their own lengths, so each is printed by length instead of up to a
        // terminator.
        for (int i = 0; i < vc->comments; ++i)
            std::printf("  comment: %.*s\n", vc->comment_lengths[i], vc->user_comments[i]);
        tags = Plum::Sound::parseLoopTags(vc->user_comments, vc->comment_lengths, vc->comments);
    }
    std::printf("  mode: %s\n", tags.streaming ? "streaming" : "on memory");
    if (total > 0) {
        Plum::Sound::LoopRange loop = Plum::Sound::resolveLoop(tags, static_cast<u64>(total));
        std::printf("  loop: samples %llu to %llu\n", static_cast<unsigned long long>(loop.start),
            static_cast<unsigned long long>(loop.end));
    }
    // vi and vc point into vf, so nothing may use them after this call.
    ov_clear(&vf);
    return 0;
}

// Decodes to 16-bit little-endian interleaved PCM.
int decode(const std::string& path, const vwdata::Bytes& data, const std::string& out)
{
    vwdata::Bytes bytes = plain(data);
    Source src{&bytes, 0};
    OggVorbis_File vf;
    const ov_callbacks cb = {readCb, seekCb, nullptr, tellCb};
    if (ov_open_callbacks(&src, &vf, nullptr, 0, cb) < 0) {
        std::fprintf(stderr, "vwdata: %s: not an Ogg Vorbis stream\n", path.c_str());
        return 1;
    }
    vwdata::Bytes pcm;
    char chunk[4096];
    int section = 0;
    long got;
    // The arguments ask for little-endian, 2-byte, signed samples. Each call may fill less than
    // the chunk, so only the got bytes are appended; 0 marks the end.
    while ((got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0)
        pcm.insert(pcm.end(), chunk, chunk + got);
    ov_clear(&vf);
    // No header is written: rate and channel count have to be taken from info.
    return vwdata::writeFile(out, pcm.data(), pcm.size()) ? 0 : 1;
}

const vwdata::FormatRegistrar registrar({"ogg vorbis", probe, info, decode});

} // namespace
