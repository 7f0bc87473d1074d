/*
 * Sums the playing buffers in floating point, rounds and clamps the sum to 16 bits, then fires the
 * notifications gathered on the way. Buffers put themselves on the list and take themselves off
 * under the mutex. Events are queued under that mutex too, but set only after it is released.
 */
#include "Host/dsound/Mixer.h"

#include "Host/dsound/NotifyHub.h"
#include "Host/dsound/SoundBuffer.h"

#include <algorithm>
#include <cmath>

namespace dsound {

void Mixer::mix(std::int16_t* out, std::size_t frames)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_accumulator.assign(frames * 2, 0.0f);
        // A buffer that ends during its mix leaves the list.
        for (std::size_t i = 0; i < m_playing.size();) {
            if (m_playing[i]->mixInto(m_accumulator.data(), frames, *this)) {
                ++i;
            } else {
                // The last entry takes the freed slot and i stays put, so the moved buffer is
                // still mixed in this pass.
                m_playing[i] = m_playing.back();
                m_playing.pop_back();
            }
        }
        for (std::size_t i = 0; i < frames * 2; ++i) {
            float v = std::nearbyint(m_accumulator[i]);
            out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
        }
    }
    fireQueued();
}

void Mixer::addPlaying(SoundBuffer* b)
{
    if (std::find(m_playing.begin(), m_playing.end(), b) == m_playing.end())
        m_playing.push_back(b);
}

void Mixer::removePlaying(SoundBuffer* b)
{
    auto it = std::find(m_playing.begin(), m_playing.end(), b);
    if (it != m_playing.end()) {
        *it = m_playing.back();
        m_playing.pop_back();
    }
}

void Mixer::queueNotification(HANDLE event, bool positional) { m_queued.emplace_back(event, positional && m_track); }

void Mixer::fireQueued()
{
    std::vector<std::pair<HANDLE, bool>> firing;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_queued.empty())
            return;
        // Swapping empties the queue under the lock, so two threads in here cannot fire the same
        // entry twice.
        firing.swap(m_queued);
    }
    for (auto& [event, tracked] : firing)
        fireNotification(event, tracked);
}

} // namespace dsound
