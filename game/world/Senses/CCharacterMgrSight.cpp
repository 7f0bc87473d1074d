// Enemy sight: which player or doll an enemy discovers, and how a chase is
// kept or lost, with at most 16 enemies chasing after a pass.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "world/Senses/SightGeometry.h"

#include <cmath>

namespace {

constexpr i32 kChaseLimit = 16;

// Patterns 1 and 3 see through the deepest hiding place.
bool seesThroughRefuge(const CCharacter& enemy)
{
    return enemy.reactionGarbagePattern == 1 || enemy.reactionGarbagePattern == 3;
}

} // namespace

bool CCharacterMgr::discovers(CharacterType kind, const CharacterRef& enemyRef, const CCharacter& c) const
{
    const CCharacter& enemy = *enemyRef;
    if (kind == VW_CHARACTER_TYPE_ITEM && c.resourceId != kItemDoll)
        return false;
    if (c.state != VW_CHARACTER_STATE_ACTIVE)
        return false;
    // A negative near range finds any active candidate wherever it is; this stands before the
    // refuge test, so hiding does not help.
    if (enemy.discoverNearRange < 0.0f)
        return true;
    // Refuge levels 1 and 2 hide from discovery altogether, level 3 from enemies whose pattern is
    // neither 1 nor 3.
    if (!(c.refugeLevel == 0 || (c.refugeLevel == 3 && seesThroughRefuge(enemy))))
        return false;
    // The light replaces the range, cone and gimmick tests, but a refuge still hides the player
    // because it was checked first.
    if (kind == VW_CHARACTER_TYPE_PLAYER && enemy.discoverLightFlag != 0 && isInPlayerLight(enemyRef))
        return true;
    return noticesInSight(characters[VW_CHARACTER_TYPE_GIMMICK], enemyRef, c, enemy.discoverNearRange,
        enemy.discoverViewRange, enemy.discoverViewCone);
}

CCharacterMgr::CharacterRef CCharacterMgr::findVisibleTarget(CharacterType kind, const CharacterRef& enemy) const
{
    if (!enemy || !validType(kind))
        return nullptr;
    for (const auto& [id, c] : characters[kind])
        if (c && discovers(kind, enemy, *c))
            return c;
    return nullptr;
}

// Keeping a chase asks less than starting one: refuge level 1 does not end it, gimmicks are not
// looked at, and a range of 0 switches its test off.
bool CCharacterMgr::keepsChase(const CharacterRef& enemyRef, const CCharacter& target) const
{
    const CCharacter& enemy = *enemyRef;
    if (target.refugeLevel == 2 || (target.refugeLevel == 3 && !seesThroughRefuge(enemy)) ||
        target.state == VW_CHARACTER_STATE_DEATH)
        return false;
    const f32 dx = target.x - enemy.x;
    const f32 dy = target.y - enemy.y;
    if (enemy.chaseLoseRange != 0.0f && dx * dx + dy * dy > enemy.chaseLoseRange * enemy.chaseLoseRange)
        return false;
    if (enemy.chaseViewRange != 0.0f) {
        const f32 r = std::sqrt(dx * dx + dy * dy);
        if (r >= enemy.chaseViewRange)
            return false;
        const DirVector facing = visibleFacing(enemyRef);
        // At distance 0 there is no bearing, so the cone is skipped. A product equal to the cone
        // keeps the chase, while discovery needs a greater one.
        if (r > 0.0f && facing.x * (dx / r) + facing.y * (dy / r) < enemy.chaseViewCone)
            return false;
    }
    return true;
}

// The chase count builds up during the walk, so places go to the enemies met first; a chaser met
// once 16 are counted loses its target.
void CCharacterMgr::updateEnemySight()
{
    i32 chasing = 0;
    walk(VW_CHARACTER_TYPE_ENEMY, [&](const CharacterRef& enemy) {
        if (!enemy || !enemy->discoveryUpdateFlag)
            return;
        // Zeroing the count gives the full lost time. With a limit of 2, the next pass counts 1
        // and the one after counts 2 and returns to kDiscoveryNone, unless a target is found
        // first.
        const auto lose = [&] {
            enemy->discoveryState = kDiscoveryLost;
            enemy->lostFrameCount = 0;
        };
        if (enemy->discoveryState == kDiscoveryFound) {
            if (chasing >= kChaseLimit)
                return lose();
            CharacterRef target = get(CharacterType(enemy->discoveryTarget.type), enemy->discoveryTarget.id);
            if (!target)
                return lose();
            // A visible doll draws a chaser off the player. The swap comes before keepsChase,
            // which then judges the doll.
            if (target->type == VW_CHARACTER_TYPE_PLAYER)
                if (CharacterRef doll = findVisibleTarget(VW_CHARACTER_TYPE_ITEM, enemy)) {
                    target = doll;
                    enemy->discoveryTarget = doll->key();
                }
            if (!keepsChase(enemy, *target))
                return lose();
            chasing += 1;
            return;
        }
        // Both idle and lost enemies look here, for dolls before players, so a lost one can resume
        // a chase before its count runs out.
        if (chasing < kChaseLimit) {
            CharacterRef found = findVisibleTarget(VW_CHARACTER_TYPE_ITEM, enemy);
            if (!found)
                found = findVisibleTarget(VW_CHARACTER_TYPE_PLAYER, enemy);
            if (found) {
                enemy->discoveryState = kDiscoveryFound;
                enemy->discoveryTarget = found->key();
                chasing += 1;
                return;
            }
        }
        if (enemy->discoveryState == kDiscoveryLost) {
            enemy->lostFrameCount += 1;
            if (enemy->lostFrameCount >= enemy->lostFrameLimit) {
                enemy->lostFrameCount = 0;
                enemy->discoveryState = kDiscoveryNone;
            }
        }
    });
}
