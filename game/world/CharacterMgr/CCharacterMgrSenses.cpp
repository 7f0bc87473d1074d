// The sense passes of the frame and the interaction icon's step.

#include "world/CharacterMgr/CCharacterMgr.h"

// The passes have nothing to sense with until the characters carry their
// lights, sight and reaction items.
void CCharacterMgr::updateInteractionTarget() {}

void CCharacterMgr::updateInteractionIcon() {}
