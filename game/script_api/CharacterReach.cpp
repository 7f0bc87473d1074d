#include "script_api/CharacterReach.h"

#include "framework/Data/DirectionCodes.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"

#include <cmath>

namespace {

constexpr i32 kHiding = 2;
constexpr i32 kHidingInGarbage = 3;

// Patterns 1, below 0 and above 3 search the garbage a player hides in.
bool seesIntoGarbage(i32 pattern) { return pattern == 1 || pattern < 0 || pattern > 3; }

} // namespace

i32 facingAngle(i32 direction) { return i32(getDirAngle(direction)); }

i32 bearingDegrees(const CCharacter& from, const CCharacter& target)
{
    const f32 radians = f32(std::atan2(double(from.x - target.x), double(target.y - from.y)));
    // A position that is no number has no bearing; it reads as INT_MIN, so
    // the sums are taken in 64 bits.
    const i64 b = truncToI32(radians * 180.0f / 3.1415927f);
    return i32(b < 0 ? 360 - (-b % 360) : b);
}

bool CharacterReach::reaches(const CCharacter& reacher, const CCharacter& target) const
{
    if (target.refugeLevel == kHiding)
        return false;
    if (level3Hides && target.refugeLevel == kHidingInGarbage && !seesIntoGarbage(reacher.reactionGarbagePattern))
        return false;
    if (angle >= 1 && angle <= 179) {
        // Always from the reacher's own position, also with an offset.
        const f32 facing = f32(facingAngle(reacher.direction));
        i64 difference = truncToI32(std::fabs(facing - f32(bearingDegrees(reacher, target))));
        if (difference > 180)
            difference = 360 - difference;
        if (!(difference < angle))
            return false;
    }
    if (negativeReachesAll && range < 0.0f)
        return true;
    const f32 r = range != 0.0f ? range : ownRadius + target.hitRadius;
    const f32 dx = reacher.x + offsetX - target.x;
    const f32 dy = reacher.y + offsetY - target.y;
    const f32 d = f32(std::sqrt(double(dx * dx + dy * dy)));
    return r > d;
}
