/*
 * Turns positions and facings into yes-or-no answers about sight. noticesInSight settles the near
 * range first, then distance, then the cone, and leaves the walk over the gimmicks to
 * isSightBlockedByGimmick for last, as it costs the most.
 */
#include "world/Senses/SightGeometry.h"

#include <cmath>

DirVector visibleFacing(const CCharacterMgr::CharacterRef& enemy)
{
    const DirVector* v = getDirVector(CCharacterMgr::getVisualDirection(enemy));
    return v ? *v : DirVector{0.0f, 0.0f};
}

bool isSightBlockedByGimmick(const CCharacterMgr::CharacterMap& gimmicks, const CCharacter& enemy, f32 ux, f32 uy,
    f32 r)
{
    for (const auto& [id, g] : gimmicks) {
        const f32 ex = g->x - enemy.x;
        const f32 ey = g->y - enemy.y;
        const f32 s = std::sqrt(ex * ex + ey * ey);
        if (!(s < r) || s == 0.0f)
            continue;
        const f32 k = (ex / s) * ux + (ey / s) * uy;
        // Offset from the gimmick to the nearest point of the line: with the enemy at (0, 0), u
        // (1, 0) and a gimmick at (30, 10), s * k is 30, that point is (30, 0), and a hit radius
        // above 10 blocks.
        const f32 px = enemy.x + s * k * ux - g->x;
        const f32 py = enemy.y + s * k * uy - g->y;
        if (px * px + py * py < g->hitRadius * g->hitRadius)
            return true;
    }
    return false;
}

bool noticesInSight(const CCharacterMgr::CharacterMap& gimmicks, const CCharacterMgr::CharacterRef& enemyRef,
    const CCharacter& target, f32 nearRange, f32 viewRange, f32 cone)
{
    const CCharacter& enemy = *enemyRef;
    const f32 dx = target.x - enemy.x;
    const f32 dy = target.y - enemy.y;
    if (nearRange != 0.0f && dx * dx + dy * dy < nearRange * nearRange)
        return true;
    if (viewRange == 0.0f)
        return false;
    const f32 r = std::sqrt(dx * dx + dy * dy);
    if (!(r < viewRange))
        return false;
    // On the same spot there is no bearing, and going on would divide by zero.
    if (r == 0.0f)
        return true;
    const f32 ux = dx / r;
    const f32 uy = dy / r;
    const DirVector facing = visibleFacing(enemyRef);
    if (!(facing.x * ux + facing.y * uy > cone))
        return false;
    return !isSightBlockedByGimmick(gimmicks, enemy, ux, uy, r);
}
