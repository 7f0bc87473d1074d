// The character's list of motion tasks.

#include "world/Character/CCharacter.h"

#include "world/Character/FrameScale.h"

// Keeps at most one task of a type: a newcomer whose type is already listed is destroyed, and the
// running one goes on undisturbed.
void CCharacter::addMotion(std::unique_ptr<CCharaMotion> motion)
{
    if (!motion)
        return;
    for (const std::unique_ptr<CCharaMotion>& listed : motions)
        if (listed->type == motion->type)
            return;
    motions.push_back(std::move(motion));
}

void CCharacter::removeMoveMotions()
{
    motions.remove_if([](const std::unique_ptr<CCharaMotion>& m) { return m->type == kMotionMove; });
}

// Gives zero when no curve task is listed, otherwise its velocity scaled to the current frame.
void CCharacter::getBSplineVelocity(f32* outX, f32* outY) const
{
    *outX = *outY = 0.0f;
    for (const std::unique_ptr<CCharaMotion>& m : motions)
        if (m->type == kMotionCurve) {
            *outX = m->curveVelocity[0] * charaFrameScale();
            *outY = m->curveVelocity[1] * charaFrameScale();
        }
}
