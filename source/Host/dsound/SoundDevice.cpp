/*
 * Creates primary and secondary sound buffers, duplicates secondary ones and records the
 * cooperative level. Secondary buffers are handed the device's mixer, while primary buffers are
 * handed the same priority flag that SetCooperativeLevel writes.
 */
#include "Host/dsound/SoundDevice.h"

#include "Host/dsound/FailureInjection.h"
#include "Host/dsound/Mixer.h"
#include "Host/dsound/PrimaryBuffer.h"
#include "Host/dsound/SdlAudioOutput.h"
#include "Host/dsound/SoundBuffer.h"

namespace dsound {

SoundDevice::SoundDevice(std::shared_ptr<Mixer> mixer, std::unique_ptr<SdlAudioOutput> output)
    : m_mixer(std::move(mixer)), m_output(std::move(output)), m_priority(std::make_shared<std::atomic<bool>>(false))
{
}

// Defaulted here rather than in the header, because the header only forward-declares
// SdlAudioOutput and destroying the unique_ptr needs the full type.
SoundDevice::~SoundDevice() = default;

HRESULT SoundDevice::QueryInterface(IID, void** out)
{
    if (out)
        *out = nullptr;
    return DSERR_NOINTERFACE;
}

DWORD SoundDevice::Release()
{
    // fetch_sub returns the old count, so 1 becomes 0 and the object deletes itself. The local
    // copy is returned because members are gone by then.
    DWORD left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT SoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** out, void* outer)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (!desc || desc->dwSize != sizeof(DSBUFFERDESC) || outer)
        return DSERR_INVALIDPARAM;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        if (detail::takeInjectedFailure(host::test::DsoundCall::PrimaryBuffer))
            return DSERR_GENERIC;
        // A primary buffer takes neither a size nor a format at creation.
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        *out = new PrimaryBuffer(m_priority);
        return DS_OK;
    }
    if (detail::takeInjectedFailure(host::test::DsoundCall::SecondaryBuffer))
        return DSERR_GENERIC;
    SoundBuffer* b = SoundBuffer::create(m_mixer, *desc);
    // A null result carries no reason, so the format pointer picks the error: any refusal with a
    // format present reports a bad format.
    if (!b)
        return desc->lpwfxFormat ? DSERR_BADFORMAT : DSERR_INVALIDPARAM;
    *out = b;
    return DS_OK;
}

HRESULT SoundDevice::DuplicateSoundBuffer(IDirectSoundBuffer* original, IDirectSoundBuffer** out)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    // The cast yields null both for a null pointer and for a primary buffer, so one check refuses
    // both.
    auto* source = dynamic_cast<SoundBuffer*>(original);
    if (!source)
        return DSERR_INVALIDPARAM;
    if (detail::takeInjectedFailure(host::test::DsoundCall::Duplicate))
        return DSERR_GENERIC;
    *out = source->duplicate();
    return DS_OK;
}

HRESULT SoundDevice::SetCooperativeLevel(HWND, DWORD level)
{
    if (detail::takeInjectedFailure(host::test::DsoundCall::CooperativeLevel))
        return DSERR_GENERIC;
    // Other levels are refused before the store, so the earlier setting stays in force.
    if (level != DSSCL_NORMAL && level != DSSCL_PRIORITY)
        return DSERR_INVALIDPARAM;
    *m_priority = level == DSSCL_PRIORITY;
    return DS_OK;
}

} // namespace dsound
