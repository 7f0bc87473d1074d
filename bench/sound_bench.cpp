// Mixing 64 playing voices for one second of output, against decoding the
// same second of Ogg Vorbis with vorbisfile alone: mixing must cost a small
// fraction of what decoding costs.

#include "Host/dsound/DirectSound.h"
#include "Host/dsound/ManualAudio.h"
#include "writers/OggWriter.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>
#include <vector>

namespace {

// Both benchmarks start from this file, so the decoding time and the mixed voices rest on the same
// 44100 frames of noise.
std::vector<std::uint8_t> oneSecond()
{
    tools::OggSound s;
    s.frames = 44100;
    s.signal = tools::OggSound::Signal::Noise;
    s.quality = 0.4f;
    return tools::writeOgg(s);
}

struct Memory {
    const std::vector<std::uint8_t>* bytes;
    size_t pos;
};

std::vector<std::int16_t> decode(const std::vector<std::uint8_t>& bytes)
{
    Memory m{&bytes, 0};
    // With only the read callback set, vorbisfile treats the source as an unseekable stream and
    // reads it once from front to back.
    ov_callbacks cb{};
    cb.read_func = [](void* d, size_t s, size_t n, void* p) -> size_t {
        auto* q = static_cast<Memory*>(p);
        size_t k = std::min(s * n, q->bytes->size() - q->pos);
        std::memcpy(d, q->bytes->data() + q->pos, k);
        q->pos += k;
        return k;
    };
    OggVorbis_File vf;
    std::vector<std::int16_t> out;
    if (ov_open_callbacks(&m, &vf, nullptr, 0, cb) < 0)
        return out;
    char chunk[4096];
    int section = 0;
    long got;
    // The samples are asked for as little-endian signed 16-bit, and the result counts bytes: 4096
    // bytes add 2048 samples to out. Zero at the end of the stream and a negative error both stop
    // the loop, and what was decoded until then is kept.
    while ((got = ov_read(&vf, chunk, sizeof chunk, 0, 2, 1, &section)) > 0) {
        size_t at = out.size();
        out.resize(at + static_cast<size_t>(got) / 2);
        std::memcpy(out.data() + at, chunk, static_cast<size_t>(got));
    }
    ov_clear(&vf);
    return out;
}

void BM_DecodeOneSecondWithVorbisfile(benchmark::State& state)
{
    // Encoding stays outside the timed loop; a pass pays for opening the stream, decoding it and
    // growing the output.
    std::vector<std::uint8_t> file = oneSecond();
    for (auto _ : state)
        benchmark::DoNotOptimize(decode(file));
}
BENCHMARK(BM_DecodeOneSecondWithVorbisfile)->Unit(benchmark::kMillisecond);

void BM_MixSixtyFourVoicesForOneSecond(benchmark::State& state)
{
    std::vector<std::int16_t> pcm = decode(oneSecond());
    host::test::ManualAudio audio(false);
    dsound::IDirectSound8* ds = nullptr;
    if (dsound::DirectSoundCreate8(nullptr, &ds, nullptr) != dsound::DS_OK) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<dsound::IDirectSoundBuffer*> voices;
    for (int v = 0; v < 64; ++v) {
        // Half the voices at another rate, so the resampler is in the measure.
        dsound::DWORD rate = v % 2 ? 44100 : 32000;
        dsound::WAVEFORMATEX f{dsound::WAVE_FORMAT_PCM, 2, rate, rate * 4, 4, 16, 0};
        dsound::DSBUFFERDESC d{sizeof(dsound::DSBUFFERDESC), dsound::DSBCAPS_CTRLVOLUME,
            static_cast<dsound::DWORD>(pcm.size() * 2), 0, &f, nullptr};
        dsound::IDirectSoundBuffer* b = nullptr;
        ds->CreateSoundBuffer(&d, &b, nullptr);
        void *p1, *p2;
        dsound::DWORD n1, n2;
        b->Lock(0, d.dwBufferBytes, &p1, &n1, &p2, &n2, 0);
        std::memcpy(p1, pcm.data(), n1);
        b->Unlock(p1, n1, p2, n2);
        // Volume is in hundredths of a decibel: voice 0 plays at full level, voice 63 at -6300,
        // which is -63 dB.
        b->SetVolume(-100 * v);
        // The offset is in bytes, 400 stereo frames of 4 bytes per step, so the voices read
        // different parts of the sound: voice 63 starts at 100800.
        b->SetCurrentPosition(static_cast<dsound::DWORD>(v * 400 * 4));
        // Without looping a voice would stop at the end of its one second of sound, and later
        // passes would mix fewer voices.
        b->Play(0, 0, dsound::DSBPLAY_LOOPING);
        voices.push_back(b);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(audio.advance(44100));
    for (auto* b : voices)
        b->Release();
    ds->Release();
}
BENCHMARK(BM_MixSixtyFourVoicesForOneSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
