#pragma once
// A secondary buffer: 16-bit PCM at its own rate, a play cursor, a volume and
// position notifications. Duplicates share the PCM and have their own cursor.

#include "Host/dsound/DSoundInterfaces.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace dsound {

class Mixer;

class SoundBuffer final : public IDirectSoundBuffer8, public IDirectSoundNotify {
public:
    // Null when the description is not a playable secondary buffer.
    static SoundBuffer* create(std::shared_ptr<Mixer> mixer, const DSBUFFERDESC& desc);
    SoundBuffer* duplicate();

    HRESULT QueryInterface(IID iid, void** out) override;
    DWORD AddRef() override;
    DWORD Release() override;

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
        DWORD flags) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT SetCurrentPosition(DWORD position) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT Stop() override;
    HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) override;

    HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) override;

    // Mixer side, under the mixer's mutex: adds `frames` output frames of
    // this buffer to `acc` (stereo floats); false when the buffer stopped.
    bool mixInto(float* acc, std::size_t frames, Mixer& mixer);

private:
    struct Pcm {
        std::vector<std::uint8_t> bytes;
    };

    SoundBuffer(std::shared_ptr<Mixer> mixer, std::shared_ptr<Pcm> pcm, const WAVEFORMATEX& format, DWORD flags);
    ~SoundBuffer() override;

    std::uint64_t frameCount() const { return m_pcm->bytes.size() / m_format.nBlockAlign; }
    // Under the mixer's mutex.
    void stopLocked();

    std::atomic<DWORD> m_refs{1};
    std::shared_ptr<Mixer> m_mixer;
    std::shared_ptr<Pcm> m_pcm;
    WAVEFORMATEX m_format;
    DWORD m_flags;

    // Under the mixer's mutex.
    bool m_playing = false;
    bool m_looping = false;
    std::uint64_t m_position = 0; // frames, 32.32 fixed point
    LONG m_volume = 0;
    float m_gain = 1.0f;
    std::vector<DSBPOSITIONNOTIFY> m_notifications;

    // The locked region: the caller writes into a staging copy that Unlock
    // puts in place under the mixer's mutex, so the mixer never reads bytes
    // that another thread is writing.
    std::vector<std::uint8_t> m_staging;
    DWORD m_lockOffset = 0;
    DWORD m_lockBytes1 = 0;
    DWORD m_lockBytes2 = 0;
    bool m_locked = false;
};

} // namespace dsound
