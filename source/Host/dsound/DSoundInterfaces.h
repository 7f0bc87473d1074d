#pragma once
// The interfaces of the sound output: the device, its buffers and the
// position notifications of a buffer. Every object is reference-counted.

#include "Host/dsound/DSoundTypes.h"

namespace dsound {

class IUnknownLike {
public:
    virtual HRESULT QueryInterface(IID iid, void** out) = 0;
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;

protected:
    virtual ~IUnknownLike() = default;
};

class IDirectSoundBuffer : public virtual IUnknownLike {
public:
    virtual HRESULT GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor) = 0;
    virtual HRESULT GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Two regions because the locked range may wrap round the end of the buffer.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** ptr1, DWORD* bytes1, void** ptr2, DWORD* bytes2,
        DWORD flags) = 0;
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    virtual HRESULT SetCurrentPosition(DWORD position) = 0;
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT Stop() = 0;
    virtual HRESULT Unlock(void* ptr1, DWORD bytes1, void* ptr2, DWORD bytes2) = 0;
};

class IDirectSoundBuffer8 : public IDirectSoundBuffer {};

class IDirectSoundNotify : public virtual IUnknownLike {
public:
    // Only while the buffer is stopped. Each event is set (it should be
    // auto-reset) when the play cursor reaches its offset, or when the buffer
    // stops for DSBPN_OFFSETSTOP.
    virtual HRESULT SetNotificationPositions(DWORD count, const DSBPOSITIONNOTIFY* positions) = 0;
};

class IDirectSound8 : public virtual IUnknownLike {
public:
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer) = 0;
    // The duplicate shares the original's PCM and has its own cursor and volume.
    virtual HRESULT DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
};

} // namespace dsound
