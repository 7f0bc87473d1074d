#pragma once
// The primary buffer: it only carries the output format the program asks
// for. The mixer's real output stays 16-bit stereo at 44100 Hz, to which
// every buffer is resampled.

#include "Host/dsound/DSoundInterfaces.h"

#include <atomic>
#include <memory>

namespace dsound {

class PrimaryBuffer final : public IDirectSoundBuffer8 {
public:
    // `priority`: the device's cooperative level allows setting the format.
    explicit PrimaryBuffer(std::shared_ptr<const std::atomic<bool>> priority) : m_priority(std::move(priority)) {}

    HRESULT QueryInterface(IID iid, void** out) override;
    DWORD AddRef() override { return m_refs.fetch_add(1) + 1; }
    DWORD Release() override;

    HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) override;
    HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT Play(DWORD, DWORD, DWORD) override { return DS_OK; }
    HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT SetVolume(LONG) override { return DS_OK; }
    HRESULT Stop() override { return DS_OK; }
    HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }

private:
    ~PrimaryBuffer() override = default;

    std::atomic<DWORD> m_refs{1};
    std::shared_ptr<const std::atomic<bool>> m_priority;
    WAVEFORMATEX m_format{WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
};

} // namespace dsound
