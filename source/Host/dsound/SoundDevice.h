#pragma once
// The device: makes buffers over one mixer, which plays into SDL audio or,
// under the manual clock of tests, only when the test advances it.

#include "Host/dsound/DSoundInterfaces.h"

#include <atomic>
#include <memory>

namespace dsound {

class Mixer;
class SdlAudioOutput;

class SoundDevice final : public IDirectSound8 {
public:
    SoundDevice(std::shared_ptr<Mixer> mixer, std::unique_ptr<SdlAudioOutput> output);

    HRESULT QueryInterface(IID iid, void** out) override;
    DWORD AddRef() override { return m_refs.fetch_add(1) + 1; }
    DWORD Release() override;

    HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) override;
    HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD level) override;

private:
    ~SoundDevice() override;

    std::atomic<DWORD> m_refs{1};
    std::shared_ptr<Mixer> m_mixer;
    std::unique_ptr<SdlAudioOutput> m_output;
    std::shared_ptr<std::atomic<bool>> m_priority;
};

} // namespace dsound
