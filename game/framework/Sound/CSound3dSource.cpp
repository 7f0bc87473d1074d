/*
 * Finds a sound's current position from a fixed point or a followed character.
 */
#include "framework/Sound/CSound3dSource.h"

#include "framework/Sound/SoundCharacter.h"

#include <cmath>

bool CSound3dSource::getPosition(f32* px, f32* py, f32* pz) const
{
    if (kind == kPoint) {
        *px = x;
        *py = y;
        *pz = z;
        return std::isfinite(x) && std::isfinite(y) && std::isfinite(z);
    }
    if (kind == kCharacter) {
        // The lock keeps the character alive until its position is read.
        std::shared_ptr<CCharacter> c = character.lock();
        return c && characterPosition(*c, px, py, pz);
    }
    return false;
}
