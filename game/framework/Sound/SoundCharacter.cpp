/*
 * Keeps one registered lookup function in an atomic and passes position queries through it,
 * reporting failure for coordinates that are not finite.
 */
#include "framework/Sound/SoundCharacter.h"

#include <atomic>
#include <cmath>

namespace {
std::atomic<CharacterPositionFn> g_positionHook{nullptr};
}

void setCharacterPositionHook(CharacterPositionFn fn) { g_positionHook = fn; }

bool characterPosition(const CCharacter& character, f32* x, f32* y, f32* z)
{
    // Loaded once, so the null test and the call use the same pointer.
    CharacterPositionFn fn = g_positionHook.load();
    if (!fn || !fn(character, x, y, z))
        return false;
    return std::isfinite(*x) && std::isfinite(*y) && std::isfinite(*z);
}
