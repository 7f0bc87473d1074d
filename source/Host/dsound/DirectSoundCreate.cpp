/*
 * Builds a sound device around a fresh mixer and gives that mixer one driver: the installed manual
 * clock when there is one, otherwise an SDL output that pulls samples through its callback.
 */
#include "Host/dsound/DirectSound.h"

#include "Host/dsound/FailureInjection.h"
#include "Host/dsound/ManualAudio.h"
#include "Host/dsound/Mixer.h"
#include "Host/dsound/SdlAudioOutput.h"
#include "Host/dsound/SoundDevice.h"

namespace dsound {

HRESULT DirectSoundCreate8(const void* device, IDirectSound8** out, void* outer)
{
    if (!out)
        return DSERR_INVALIDPARAM;
    *out = nullptr;
    if (device || outer)
        return DSERR_INVALIDPARAM;
    if (detail::takeInjectedFailure(host::test::DsoundCall::Create))
        return DSERR_NODRIVER;
    if (host::test::ManualAudio* manual = host::test::ManualAudio::current()) {
        auto mixer = std::make_shared<Mixer>(manual->waitsForListeners());
        manual->attach(mixer);
        *out = new SoundDevice(std::move(mixer), nullptr);
        return DS_OK;
    }
    // Without a manual clock nobody waits for the listeners, so this mixer does not mark its
    // notifications as tracked.
    auto mixer = std::make_shared<Mixer>(false);
    auto output = SdlAudioOutput::open(mixer);
    if (!output)
        return DSERR_NODRIVER;
    *out = new SoundDevice(std::move(mixer), std::move(output));
    return DS_OK;
}

} // namespace dsound
