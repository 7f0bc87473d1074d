#pragma once
// The software mixer: sums every playing buffer into 16-bit stereo at the
// output rate, moves their play cursors and fires their notifications.
// One mutex guards every buffer's playing state and PCM.

#include "Host/dsound/DSoundTypes.h"

#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

namespace dsound {

class SoundBuffer;

class Mixer {
public:
    // `trackNotifications`: position notifications are marked for the manual
    // clock, which waits until they are handled.
    explicit Mixer(bool trackNotifications) : m_track(trackNotifications) {}

    std::mutex& mutex() { return m_mutex; }

    // Mixes `frames` stereo frames into `out` (interleaved left, right).
    void mix(std::int16_t* out, std::size_t frames);

    // Under mutex(): a buffer starts or stops taking part.
    void addPlaying(SoundBuffer* b);
    void removePlaying(SoundBuffer* b);

    // Under mutex(): a notification to fire once the mix step has let the mutex go.
    void queueNotification(HANDLE event, bool positional);
    // Fires what was queued; called without mutex().
    void fireQueued();

private:
    std::mutex m_mutex;
    std::vector<SoundBuffer*> m_playing;
    std::vector<float> m_accumulator;
    std::vector<std::pair<HANDLE, bool>> m_queued;
    bool m_track;
};

} // namespace dsound
