/*
 * Stores the format the program asks for and answers the other calls with fixed results, so no
 * sound passes through this object. SetFormat works only while the shared priority flag is set,
 * and GetFormat hands back what it stored. The object starts with one reference and deletes itself
 * when Release drops the last.
 */
#include "Host/dsound/PrimaryBuffer.h"

#include "Host/dsound/FailureInjection.h"

namespace dsound {

HRESULT PrimaryBuffer::QueryInterface(IID iid, void** out)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (iid == IID::DirectSoundNotify)
        return DSERR_NOINTERFACE;
    *out = static_cast<IDirectSoundBuffer8*>(this);
    AddRef();
    return DS_OK;
}

DWORD PrimaryBuffer::Release()
{
    // fetch_sub returns the count before the decrement; the local copy is also what can still be
    // returned after the delete.
    DWORD left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT PrimaryBuffer::GetCurrentPosition(DWORD* playCursor, DWORD* writeCursor)
{
    if (playCursor)
        *playCursor = 0;
    if (writeCursor)
        *writeCursor = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetFormat(WAVEFORMATEX* format, DWORD size, DWORD* written)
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

HRESULT PrimaryBuffer::GetVolume(LONG* volume)
{
    if (!volume)
        return DSERR_INVALIDPARAM;
    *volume = 0;
    return DS_OK;
}

HRESULT PrimaryBuffer::GetStatus(DWORD* status)
{
    if (!status)
        return DSERR_INVALIDPARAM;
    *status = DSBSTATUS_PLAYING | DSBSTATUS_LOOPING;
    return DS_OK;
}

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format)
{
    if (detail::takeInjectedFailure(host::test::DsoundCall::SetFormat))
        return DSERR_GENERIC;
    // Read through the shared pointer at each call, so a later change of the flag counts at once.
    if (!*m_priority)
        return DSERR_PRIOLEVELNEEDED;
    // The derived fields must agree: 16-bit stereo at 22050 Hz needs a block align of 2 * 16 / 8 =
    // 4 and 22050 * 4 = 88200 bytes per second.
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM || format->nChannels < 1 || format->nChannels > 2 ||
        (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) ||
        format->nBlockAlign != format->nChannels * format->wBitsPerSample / 8 ||
        format->nAvgBytesPerSec != format->nSamplesPerSec * format->nBlockAlign)
        return DSERR_BADFORMAT;
    m_format = *format;
    m_format.cbSize = 0;
    return DS_OK;
}

} // namespace dsound
