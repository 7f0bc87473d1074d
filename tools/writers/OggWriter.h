#pragma once
// Ogg Vorbis files of generated sound (tones or noise) with any comment tags,
// for tests and the sample data.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct OggSound {
    enum class Signal { Tone, Noise, Silence };
    std::uint32_t rate = 44100;
    std::uint32_t channels = 2;
    std::uint64_t frames = 44100;
    Signal signal = Signal::Tone;
    float frequency = 440.0f; // tone; the right channel sounds a fifth higher
    float amplitude = 0.5f;   // 0..1 of full scale
    std::uint32_t seed = 1;   // noise
    // Comment texts as they stand, such as "LOOPSTART=44100".
    std::vector<std::string> comments;
    float quality = 0.1f; // vorbisenc VBR quality, -0.1..1
};

// The encoded file; empty when the encoder refuses the parameters.
std::vector<std::uint8_t> writeOgg(const OggSound& sound);

} // namespace tools
