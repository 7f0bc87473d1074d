#pragma once
// The entry of the sound output: what the sound layer includes.

#include "Host/dsound/DSoundInterfaces.h"
#include "Host/dsound/NotifyHub.h"

namespace dsound {

// Opens the default output (`device` must be null) on SDL audio. Fails with
// DSERR_NODRIVER when SDL has no audio driver or device. Under a test's
// manual audio clock no SDL device is opened.
HRESULT DirectSoundCreate8(const void* device, IDirectSound8** out, void* outer);

} // namespace dsound
