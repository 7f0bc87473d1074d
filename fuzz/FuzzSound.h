#pragma once
// The sound manager for the sound targets: a device on the manual audio clock
// (nothing plays unless advanced) and a file manager for resident handles.

#include "Core/File/FileMgr.h"
#include "Host/dsound/ManualAudio.h"
#include "Sound/win/CSndMgrWin.h"

#include <cstdlib>

namespace vwfuzz {

inline void startManualSound()
{
    static host::test::ManualAudio audio(false);
    g_fileMgr = new FileMgr(8);
    g_fileMgr->ringMask.store(7);
    Plum::Sound::SndInitParams p;
    p.players = 8;
    p.resources = 8;
    Plum::Sound::sndInit(&p);
    if (!Plum::Sound::g_sndMgr || !Plum::Sound::g_sndMgr->hasDevice())
        std::abort();
}

} // namespace vwfuzz
