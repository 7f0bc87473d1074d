#pragma once
// The player interface: one playing instance of a sound resource.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

namespace Plum::Sound {

class CSndRes;

class CSndPlay {
public:
    virtual ~CSndPlay() = default;
    virtual void stop() = 0;
    virtual void fadeTo(i16 levelA, i16 levelB, i16 frames) = 0;
    virtual void setVolume(i16 levelA, i16 levelB) = 0;
    virtual void attach(RefPtr<CSndRes> res) = 0;
    virtual void reservedHook() = 0;
    virtual void run() = 0;
    virtual void statusHook() = 0;
    virtual void recycle() {}
};

} // namespace Plum::Sound
