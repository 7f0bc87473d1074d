#pragma once
// Checks of the wave formats the mixer plays.

#include "Host/dsound/DSoundTypes.h"

namespace dsound {

// 16-bit signed PCM, one or two channels, a consistent block align and a
// rate the resampler handles.
inline bool isPlayableFormat(const WAVEFORMATEX* f)
{
    return f && f->wFormatTag == WAVE_FORMAT_PCM && (f->nChannels == 1 || f->nChannels == 2) &&
           f->wBitsPerSample == 16 && f->nBlockAlign == f->nChannels * 2 && f->nSamplesPerSec >= 100 &&
           f->nSamplesPerSec <= 192000;
}

// The mixer's output: 16-bit stereo at this rate, whatever the primary buffer says.
constexpr DWORD kOutputRate = 44100;
constexpr DWORD kOutputChannels = 2;

} // namespace dsound
