/*
 * Lets a test take the place of the audio device: advance() runs the attached mixers in small
 * steps and sums their output with clamping. Constructing a clock installs it as the current one,
 * and a device created under it attaches its mixer, which the clock then co-owns. When the clock
 * waits for listeners, it does so after each step, so that stream refills land before the next
 * one.
 */
#include "Host/dsound/ManualAudio.h"

#include "Host/dsound/Mixer.h"
#include "Host/dsound/NotifyHub.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace host::test {
namespace {
std::atomic<ManualAudio*> g_current{nullptr};
std::mutex g_attachMutex;
// Steps well below any half buffer, so a refill always lands before the
// mixer reaches the bytes it replaces.
constexpr std::size_t kStepFrames = 256;
} // namespace

ManualAudio::ManualAudio(bool waitForListeners) : m_waitForListeners(waitForListeners) { g_current = this; }

ManualAudio::~ManualAudio() { g_current = nullptr; }

ManualAudio* ManualAudio::current() { return g_current; }

void ManualAudio::attach(std::shared_ptr<dsound::Mixer> mixer)
{
    std::lock_guard<std::mutex> lock(g_attachMutex);
    m_mixers.push_back(std::move(mixer));
}

bool ManualAudio::hasDevice() const
{
    std::lock_guard<std::mutex> lock(g_attachMutex);
    return !m_mixers.empty();
}

std::vector<std::int16_t> ManualAudio::advance(std::size_t frames)
{
    std::vector<std::int16_t> out(frames * 2, 0);
    std::vector<std::int16_t> step;
    std::vector<std::shared_ptr<dsound::Mixer>> mixers;
    {
        // Mixing works on a copy of the list, so the lock is not held while listeners run; a mixer
        // attached meanwhile joins at the next advance.
        std::lock_guard<std::mutex> lock(g_attachMutex);
        mixers = m_mixers;
    }
    for (std::size_t done = 0; done < frames;) {
        // 600 frames run as steps of 256, 256 and 88.
        std::size_t n = std::min(kStepFrames, frames - done);
        for (auto& m : mixers) {
            step.assign(n * 2, 0);
            m->mix(step.data(), n);
            for (std::size_t i = 0; i < n * 2; ++i)
                out[done * 2 + i] = static_cast<std::int16_t>(
                    std::clamp(out[done * 2 + i] + step[i], -32768, 32767));
        }
        if (m_waitForListeners)
            dsound::waitNotificationsHandled();
        done += n;
    }
    return out;
}

} // namespace host::test
