#pragma once
// Feeds the mixer's output to an SDL audio device.

#include <cstdint>
#include <memory>

namespace dsound {

class Mixer;

class SdlAudioOutput {
public:
    // Opens the default device at the mixer's format and starts it; null when
    // SDL has no audio (no driver, no device).
    static std::unique_ptr<SdlAudioOutput> open(std::shared_ptr<Mixer> mixer);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

private:
    SdlAudioOutput(std::shared_ptr<Mixer> mixer) : m_mixer(std::move(mixer)) {}
    static void callback(void* self, std::uint8_t* stream, int len);

    std::shared_ptr<Mixer> m_mixer;
    std::uint32_t m_device = 0;
};

} // namespace dsound
