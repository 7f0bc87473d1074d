// The sense passes of the frame.

#include "world/CharacterMgr/CCharacterMgr.h"

// The passes have nothing to sense with until the characters carry their
// lights, sight and reaction items.
void CCharacterMgr::updateEnemySight() {}

void CCharacterMgr::updateItemReactions() {}
