/*
 * Holds a secondary buffer's samples, cursor and notifications, and adds its sound to the mixer's
 * sum. Play puts the buffer on the mixer's list; mixInto then resamples it to the output rate,
 * moves the cursor and queues the events it passes, until the sound ends or Stop takes the buffer
 * off. Lock hands out a staging copy that Unlock writes back, so the mixer does not read bytes the
 * caller is still writing. The mixer's mutex guards all this state, and mixInto and stopLocked
 * expect it to be held already.
 */
#include "Host/dsound/SoundBuffer.h"

#include "Host/dsound/FailureInjection.h"
#include "Host/dsound/Mixer.h"
#include "Host/dsound/PcmFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace dsound {
namespace {

constexpr DWORD kMaxBufferBytes = 0x0FFFFFFF;
// One frame in the 32.32 fixed point used for cursor and step: whole frames in the high 32 bits,
// the fraction in the low 32.
constexpr std::uint64_t kOne = std::uint64_t(1) << 32;

float gainOf(LONG volume)
{
    if (volume <= DSBVOLUME_MIN)
        return 0.0f;
    return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

} // namespace

SoundBuffer* SoundBuffer::create(std::shared_ptr<Mixer> mixer, const DSBUFFERDESC& desc)
{
    // The format check comes first: it rejects a null format and leaves nBlockAlign at 2 or 4 for
    // the comparison and the division below.
    if (!isPlayableFormat(desc.lpwfxFormat) || desc.dwBufferBytes < desc.lpwfxFormat->nBlockAlign ||
        desc.dwBufferBytes > kMaxBufferBytes)
        return nullptr;
    auto pcm = std::make_shared<Pcm>();
    // Whole frames only; the tail of a ragged size is never played.
    DWORD bytes = desc.dwBufferBytes - desc.dwBufferBytes % desc.lpwfxFormat->nBlockAlign;
    pcm->bytes.assign(bytes, 0);
    return new SoundBuffer(std::move(mixer), std::move(pcm), *desc.lpwfxFormat, desc.dwFlags);
}

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Pcm> pcm, const WAVEFORMATEX& format,
    DWORD flags)
    : m_mixer(std::move(mixer)), m_pcm(std::move(pcm)), m_format(format), m_flags(flags)
{
    m_format.cbSize = 0;
}

SoundBuffer::~SoundBuffer()
{
    // Taking the mutex waits out a running mix step, so the mixer is left with no pointer to a
    // deleted buffer.
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    m_mixer->removePlaying(this);
}

// The copy shares m_pcm, so a write through either buffer is heard in both. Volume and gain are
// carried over; cursor, playing state and notifications are not.
SoundBuffer* SoundBuffer::duplicate()
{
    auto* d = new SoundBuffer(m_mixer, m_pcm, m_format, m_flags);
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    d->m_volume = m_volume;
    d->m_gain = m_gain;
    return d;
}

HRESULT SoundBuffer::QueryInterface(IID iid, void** out)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    // The void pointer drops the type, so each case must cast to the very interface asked for; the
    // notify interface has its own address within the object.
    switch (iid) {
    case IID::DirectSoundBuffer:
        *out = static_cast<IDirectSoundBuffer*>(this);
        break;
    case IID::DirectSoundBuffer8:
        *out = static_cast<IDirectSoundBuffer8*>(this);
        break;
    case IID::DirectSoundNotify:
        if (!(m_flags & DSBCAPS_CTRLPOSITIONNOTIFY))
            return DSERR_NOINTERFACE;
        *out = static_cast<IDirectSoundNotify*>(this);
        break;
    }
    AddRef();
    return DS_OK;
}

DWORD SoundBuffer::AddRef() { return m_refs.fetch_add(1) + 1; }

DWORD SoundBuffer::Release()
{
    DWORD left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT SoundBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    // The high half is the whole frame: frame 100 of 16-bit stereo reads as byte 400. Both cursors
    // report this same place.
    DWORD pos = static_cast<DWORD>((m_position >> 32) * m_format.nBlockAlign);
    if (playCursor)
        *playCursor = pos;
    if (writeCursor)
        *writeCursor = pos;
    return DS_OK;
}

HRESULT SoundBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written)
{
    if (format) {
        if (size < sizeof(WAVEFORMATEX))
            return DSERR_INVALIDPARAM;
        *format = m_format;
    }
    if (written)
        *written = sizeof(WAVEFORMATEX);
    return DS_OK;
}

HRESULT SoundBuffer::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    *volume = m_volume;
    return DS_OK;
}

HRESULT SoundBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    *status = m_playing ? (DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0)) : 0;
    return DS_OK;
}

HRESULT SoundBuffer::Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
    DWORD flags)
{
    if (!ptr1 || !bytes1)
        return DSERR_INVALIDPARAM;
    if (detail::takeInjectedFailure(host::test::DsoundCall::Lock))
        return DSERR_GENERIC;
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    const DWORD size = static_cast<DWORD>(m_pcm->bytes.size());
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = size;
    }
    // There is one staging area, hence one lock at a time. Since bytes cannot exceed size, a
    // wrapped second part ends at or before offset and the two parts never overlap.
    if (offset >= size || bytes == 0 || bytes > size || m_locked)
        return DSERR_INVALIDPARAM;
    m_lockOffset = offset;
    // Locking 300 bytes at offset 900 of a 1000-byte buffer gives 100 bytes here and 200 from the
    // start of the buffer.
    m_lockBytes1 = std::min(bytes, size - offset);
    m_lockBytes2 = bytes - m_lockBytes1;
    if (m_lockBytes2 && !ptr2)
        return DSERR_INVALIDPARAM;
    // Both parts lie back to back in the staging area, filled with the present samples so that
    // bytes the caller leaves alone are written back as they were read.
    m_staging.resize(bytes);
    std::memcpy(m_staging.data(), m_pcm->bytes.data() + offset, m_lockBytes1);
    if (m_lockBytes2)
        std::memcpy(m_staging.data() + m_lockBytes1, m_pcm->bytes.data(), m_lockBytes2);
    m_locked = true;
    *ptr1 = m_staging.data();
    *bytes1 = m_lockBytes1;
    if (ptr2)
        *ptr2 = m_lockBytes2 ? m_staging.data() + m_lockBytes1 : nullptr;
    if (bytes2)
        *bytes2 = m_lockBytes2;
    return DS_OK;
}

HRESULT SoundBuffer::Unlock(void* ptr1, DWORD bytes1, void*, DWORD bytes2)
{
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    // The first pointer identifies the lock. The second is ignored, since its place follows from
    // the lengths Lock saved.
    if (!m_locked || ptr1 != m_staging.data())
        return DSERR_INVALIDPARAM;
    m_locked = false;
    // Only what the caller says it wrote is put in place.
    bytes1 = std::min(bytes1, m_lockBytes1);
    bytes2 = std::min(bytes2, m_lockBytes2);
    std::memcpy(m_pcm->bytes.data() + m_lockOffset, m_staging.data(), bytes1);
    if (bytes2)
        std::memcpy(m_pcm->bytes.data(), m_staging.data() + m_lockBytes1, bytes2);
    return DS_OK;
}

// Goes on from the present cursor, so Play after Stop resumes. On a buffer that is already playing
// it only updates the looping, as addPlaying skips listed buffers.
HRESULT SoundBuffer::Play(DWORD, DWORD, DWORD flags)
{
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    m_looping = (flags & DSBPLAY_LOOPING) != 0;
    m_playing = true;
    m_mixer->addPlaying(this);
    return DS_OK;
}

HRESULT SoundBuffer::SetCurrentPosition(DWORD position)
{
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    if (position >= m_pcm->bytes.size())
        return DSERR_INVALIDPARAM;
    // Rounds down to a whole frame and clears the fraction: byte 403 of 16-bit stereo becomes
    // frame 100.
    m_position = std::uint64_t(position / m_format.nBlockAlign) << 32;
    return DS_OK;
}

HRESULT SoundBuffer::SetFormat(const WAVEFORMATEX*) { return DSERR_INVALIDCALL; }

HRESULT SoundBuffer::SetVolume(LONG volume)
{
    if (!(m_flags & DSBCAPS_CTRLVOLUME))
        return DSERR_INVALIDCALL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX)
        return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    m_volume = volume;
    m_gain = gainOf(volume);
    return DS_OK;
}

HRESULT SoundBuffer::Stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mixer->mutex());
        stopLocked();
    }
    // Must come after the block above has released the mutex, because fireQueued locks it again.
    m_mixer->fireQueued();
    return DS_OK;
}

void SoundBuffer::stopLocked()
{
    // The stop notification fires on every Stop, also on a stopped buffer, so
    // a thread that waits for the end of a paused stream still hears it.
    m_playing = false;
    m_mixer->removePlaying(this);
    for (const auto& n : m_notifications) {
        if (n.dwOffset == DSBPN_OFFSETSTOP)
            m_mixer->queueNotification(n.hEventNotify, false);
    }
}

HRESULT SoundBuffer::SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions)
{
    if (count && !positions)
        return DSERR_INVALIDPARAM;
    if (detail::takeInjectedFailure(host::test::DsoundCall::NotificationPositions))
        return DSERR_GENERIC;
    std::lock_guard<std::mutex> lock(m_mixer->mutex());
    if (m_playing)
        return DSERR_INVALIDCALL;
    // Every offset is checked before the list is replaced, so a refused call keeps the old
    // notifications. A count of 0 clears them.
    for (DWORD i = 0; i < count; ++i) {
        if (positions[i].dwOffset != DSBPN_OFFSETSTOP && positions[i].dwOffset >= m_pcm->bytes.size())
            return DSERR_INVALIDPARAM;
    }
    m_notifications.assign(positions, positions + count);
    return DS_OK;
}

// Adds `frames` stereo frames to acc and returns false once a buffer that does not loop has run
// out, which makes the mixer drop it. Events are only queued here, because the mixer's mutex is
// held.
bool SoundBuffer::mixInto(float* acc, std::size_t frames, Mixer& mixer)
{
    const std::uint64_t total = frameCount();
    const auto* s = reinterpret_cast<const std::int16_t*>(m_pcm->bytes.data());
    // Source frames per output frame in 32.32: 22050 Hz gives half of kOne, and 44100 Hz gives
    // kOne itself, which selects the copying path.
    const std::uint64_t step = (std::uint64_t(m_format.nSamplesPerSec) << 32) / kOutputRate;
    const bool stereo = m_format.nChannels == 2;
    const float g = m_gain;
    const std::uint64_t startFrame = m_position >> 32;
    std::uint64_t advanced = 0;
    bool ended = false;

    // At the output rate every frame is one sample: runs up to the end of the
    // buffer are plain scaled copies.
    std::size_t k = 0;
    if (step == kOne) {
        while (k < frames && !ended) {
            const std::uint64_t i = m_position >> 32;
            // Ends at the request or at the buffer's end, whichever is nearer: at frame 900 of
            // 1000 with 256 wanted, run is 100, and a looping buffer takes the other 156 from
            // frame 0.
            const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(frames - k, total - i));
            float* a = acc + 2 * k;
            if (stereo) {
                const std::int16_t* src = s + 2 * i;
                for (std::size_t n = 0; n < 2 * run; ++n)
                    a[n] += src[n] * g;
            } else {
                const std::int16_t* src = s + i;
                for (std::size_t n = 0; n < run; ++n) {
                    a[2 * n] += src[n] * g;
                    a[2 * n + 1] += src[n] * g;
                }
            }
            k += run;
            advanced += run;
            m_position += std::uint64_t(run) << 32;
            if ((m_position >> 32) >= total) {
                if (m_looping)
                    m_position -= total * kOne;
                else
                    ended = true;
            }
        }
    }

    for (; k < frames && !ended; ++k) {
        const std::uint64_t i = m_position >> 32;
        std::uint64_t j = i + 1;
        // The last frame blends into frame 0 when looping and into itself otherwise, so no
        // neighbour beyond the end is needed.
        if (j >= total)
            j = m_looping ? 0 : i;
        // Linear interpolation; at equal rates the fraction stays 0 and the
        // samples pass unchanged.
        const float f = static_cast<float>(m_position & 0xFFFFFFFFu) * (1.0f / 4294967296.0f);
        float l, r;
        if (stereo) {
            l = s[2 * i] + (s[2 * j] - s[2 * i]) * f;
            r = s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * f;
        } else {
            l = r = s[i] + (s[j] - s[i]) * f;
        }
        acc[2 * k] += l * g;
        acc[2 * k + 1] += r * g;
        const std::uint64_t next = m_position + step;
        // Counted before the wrap below, which would otherwise upset the difference. At 22050 Hz
        // it is 0 and 1 by turns.
        advanced += (next >> 32) - i;
        m_position = next;
        if ((m_position >> 32) >= total) {
            if (m_looping)
                m_position -= total * kOne;
            else
                ended = true;
        }
    }

    // Offsets the cursor reached in this step, the one it started on included.
    for (const auto& n : m_notifications) {
        if (n.dwOffset == DSBPN_OFFSETSTOP)
            continue;
        const std::uint64_t at = n.dwOffset / m_format.nBlockAlign;
        // Frames from the start of this step forward to the offset, round the end if need be: from
        // 900 to 50 in 1000 frames is (50 + 1000 - 900) % 1000 = 150, reached once more than 150
        // frames have passed. A full lap reaches every offset.
        const std::uint64_t ahead = (at + total - startFrame) % total;
        if (advanced >= total || ahead < advanced)
            mixer.queueNotification(n.hEventNotify, true);
    }

    // Running out rewinds the cursor, while Stop leaves it in place. The list entry is left to the
    // mixer, which is walking its list and removes the buffer on the false return.
    if (ended) {
        m_position = 0;
        m_playing = false;
        for (const auto& n : m_notifications) {
            if (n.dwOffset == DSBPN_OFFSETSTOP)
                mixer.queueNotification(n.hEventNotify, false);
        }
        return false;
    }
    return true;
}

} // namespace dsound
