#pragma once
// What enemy sight and item reactions both ask of the world's geometry: the
// way an enemy is seen to face, and whether a gimmick stands in a line of sight.

#include "Core/Types.h"
#include "framework/Data/DirectionCodes.h"
#include "world/CharacterMgr/CCharacterMgr.h"

// The unit vector of the direction the enemy is drawn facing, its mirrored
// axes taken into account; (0, 0) for a code without a direction, so every
// cone product is 0.
DirVector visibleFacing(const CCharacterMgr::CharacterRef& enemy);

// A gimmick nearer than r whose hit circle covers the line from the enemy
// along the unit vector u. A gimmick exactly on the enemy has no bearing and
// never blocks.
bool isSightBlockedByGimmick(const CCharacterMgr::CharacterMap& gimmicks, const CCharacter& enemy, f32 ux, f32 uy,
    f32 r);

// The enemy notices the target: within the near range whatever the facing, or
// nearer than the view range, strictly inside the cone (its threshold t
// against the facing's product) and past every gimmick. A range of 0 is none.
bool noticesInSight(const CCharacterMgr::CharacterMap& gimmicks, const CCharacterMgr::CharacterRef& enemy,
    const CCharacter& target,
    f32 nearRange, f32 viewRange, f32 cone);
