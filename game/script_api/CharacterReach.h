#pragma once
// An enemy's reach: which items and players a character could act on or kill
// from where it stands, by distance, facing sector and the players' hiding.

#include "Core/Types.h"

class CCharacter;

struct CharacterReach {
    // The range argument; 0 means the two radii.
    f32 range = 0.0f;
    // A sector applies for 1 to 179 degrees either side of the facing.
    i32 angle = 0;
    // Added to the reacher's position for the distance only.
    f32 offsetX = 0.0f;
    f32 offsetY = 0.0f;
    // The radius of the reacher for a range of 0 (its hit radius, or the
    // killer record's contact radius).
    f32 ownRadius = 0.0f;
    // A negative range reaches any distance (the kill functions).
    bool negativeReachesAll = false;
    // Players at hiding level 3 are out of reach unless the reacher's
    // garbage pattern lets it see them (the plain kill).
    bool level3Hides = false;

    bool reaches(const CCharacter& reacher, const CCharacter& target) const;
};

// The facing of a direction code in degrees from straight down toward the
// left; -1 for 5 and codes outside 1 to 9.
i32 facingAngle(i32 direction);
// The bearing of `target` seen from `from`, in the facing's degrees, 0 to 359.
i32 bearingDegrees(const CCharacter& from, const CCharacter& target);
