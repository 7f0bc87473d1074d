// Placing the character a motion moves: straight for a walker; a thrown
// object is stopped or turned aside by the wall it hits on its way.

#include "world/Character/CCharaMotion.h"

#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Salt stays where it hits.
constexpr i32 kThrownSalt = 3003;
// Below this cosine between the flight and the wall the object bounces back.
constexpr f32 kHeadOnCosine = -0.8f;

constexpr i32 kContactEnemy = 10700;

// The manager's contact test for the throw's movement against every gimmick
// but the thrown one, then every enemy numbered 10700.
void hitsContact(CCharacter& thrown, f32 toX, f32 toY, HitResult& hit)
{
    const std::shared_ptr<CCharacter> self = g_charMgr->get(thrown.type, thrown.id);
    if (!self)
        return;
    const auto tryAll = [&](CharacterType type, auto&& wanted) {
        for (const auto& [id, other] : std::map(g_charMgr->characters[size_t(type)])) {
            if (other == self || !wanted(*other))
                continue;
            f32 dx = toX - thrown.x, dy = toY - thrown.y;
            if (g_charMgr->checkHitContact(dx, dy, &hit, self, other))
                return true;
        }
        return false;
    };
    if (!tryAll(VW_CHARACTER_TYPE_GIMMICK, [](const CCharacter&) { return true; }))
        tryAll(VW_CHARACTER_TYPE_ENEMY, [](const CCharacter& e) { return e.resourceId == kContactEnemy; });
}

} // namespace

void CCharaMotion::applyPosition(f32 toX, f32 toY, f32 toZ)
{
    // A motion whose character is gone has ended.
    const std::shared_ptr<CCharacter> c = character.lock();
    if (!c)
        return;
    if (!c->throwed) {
        c->setPosition(toX, toY, toZ);
        return;
    }
    // Gimmicks, then enemies 10700, before the walls; the first hit wins.
    HitResult hit;
    if (g_charMgr)
        hitsContact(*c, toX, toY, hit);
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    if (!hit.hit && map) {
        map->lastHitSegment = nullptr;
        map->checkHitLine(c->x, c->y, toX, toY, c->hitRadius, c->throwed, hit);
    }
    if (!hit.hit) {
        c->setPosition(toX, toY, toZ);
        return;
    }
    // The way left to the target.
    const f32 px = c->x, py = c->y;
    const f32 dx = toX - px, dy = toY - py;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    f32 ux = dx, uy = dy;
    if (length > 0.0f) {
        ux /= length;
        uy /= length;
    }
    if (c->resourceId == kThrownSalt) {
        endX = px;
        endY = py;
        endZ = c->z;
        return;
    }
    const f32 cx = hit.contactX - c->hitRadius * ux;
    const f32 cy = hit.contactY - c->hitRadius * uy;
    const f32 reached = std::sqrt((cx - px) * (cx - px) + (cy - py) * (cy - py));
    const f32 wx = hit.normalX, wy = hit.normalY;
    if (ux * wx + uy * wy < kHeadOnCosine) {
        ux = -ux;
        uy = -uy;
    } else if (wx * uy - wy * ux > 0.0f) {
        const f32 turned = ux;
        ux = uy;
        uy = -turned;
    } else {
        const f32 turned = ux;
        ux = -uy;
        uy = turned;
    }
    c->setPosition(cx, cy, toZ);
    const f32 rest = std::max(length - reached, 0.0f);
    c->setPosition(cx + rest * ux, cy + rest * uy, toZ);
    const f32 left = std::sqrt((endX - cx) * (endX - cx) + (endY - cy) * (endY - cy));
    endX = cx + left * ux;
    endY = cy + left * uy;
}
