#pragma once
// The manual audio clock of tests: while one is installed, devices created by
// DirectSoundCreate8 play only when the test advances them, and the test
// reads what was mixed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace dsound {
class Mixer;
}

namespace host::test {

class ManualAudio {
public:
    // `waitForListeners`: after a step that fired position notifications, wait
    // until the threads woken by them have done their work (stream refills).
    // Without it nothing waits, for tests that read the events themselves.
    explicit ManualAudio(bool waitForListeners = true);
    ~ManualAudio();
    ManualAudio(const ManualAudio&) = delete;
    ManualAudio& operator=(const ManualAudio&) = delete;

    // Plays `frames` output frames (44100 Hz stereo) in small steps. Returns the mixed samples, interleaved
    // left and right.
    std::vector<std::int16_t> advance(std::size_t frames);

    bool waitsForListeners() const { return m_waitForListeners; }
    // True once a device has been created under this clock.
    bool hasDevice() const;

    // The installed clock, or null (used by DirectSoundCreate8).
    static ManualAudio* current();
    void attach(std::shared_ptr<dsound::Mixer> mixer);

private:
    std::vector<std::shared_ptr<dsound::Mixer>> m_mixers;
    bool m_waitForListeners;
};

} // namespace host::test
