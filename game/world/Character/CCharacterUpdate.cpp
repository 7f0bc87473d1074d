// The character's per-frame step and its draw.

#include "world/Character/CCharacter.h"

// Nothing of the character moves on its own yet: motions, the carried light,
// the trail and the hand-over to the instance come with those parts, and
// setPosition's facing with the animation's directions.
void CCharacter::update() {}

void CCharacter::draw() {}

void CCharacter::setPosition(f32 toX, f32 toY, f32 toZ)
{
    x = toX;
    y = toY;
    z = toZ;
}
