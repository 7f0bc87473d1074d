#pragma once
// Where a character stands, for the positional sounds. Characters belong to
// the world, which sits above this library: it registers the lookup when it
// starts, and until then no character has a position (positional sounds then
// play as without a listener).

#include "Core/Types.h"

class CCharacter;

using CharacterPositionFn = bool (*)(const CCharacter& character, f32* x, f32* y, f32* z);

void setCharacterPositionHook(CharacterPositionFn fn);

// The character's position (x, y, z in map pixels, y downward); false when
// there is no lookup or a coordinate is NaN or infinite.
bool characterPosition(const CCharacter& character, f32* x, f32* y, f32* z);
