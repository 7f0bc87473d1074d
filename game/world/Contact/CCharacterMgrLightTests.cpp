// Who is lit: the player's hand light with the map's sight walls, and the
// other light sources (fireflies and three lamp gimmicks).

#include "world/CharacterMgr/CCharacterMgr.h"

#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <cmath>

namespace {

constexpr f32 kPlayerLightRange = 400.0f;
constexpr f64 kPlayerLightHalfWidth = 30.0;
constexpr f32 kFireflyRadius = 192.0f;
constexpr f64 kDegreesPerRadian = 57.29577951308232;

f32 distance(f32 ax, f32 ay, f32 bx, f32 by)
{
    const f32 dx = ax - bx, dy = ay - by;
    return std::sqrt(dx * dx + dy * dy);
}

// The light point of a lamp gimmick that is lit now; false when it is dark.
bool lampPoint(const CCharacter& g, f32& x, f32& y, f32& radius)
{
    f32 ox = 0, oy = 0;
    switch (g.resourceId) {
    case 4002:
        if (g.animation != 1 && g.animation != 2)
            return false;
        if (g.direction == 4 || g.direction == 6) {
            ox = 100;
            oy = 64;
        }
        radius = 210;
        break;
    case 43030:
        if (g.animation != 0)
            return false;
        if (g.direction == 4) {
            ox = -110;
            oy = -60;
        } else if (g.direction == 6) {
            ox = 110;
            oy = -60;
        }
        radius = 100;
        break;
    case 45020:
        if (g.animation != 0)
            return false;
        radius = 420;
        break;
    default:
        return false;
    }
    x = g.x + ox;
    y = g.y + oy;
    return true;
}

} // namespace

bool CCharacterMgr::isInPlayerLight(const CharacterRef& c) const
{
    const CharacterRef player = mainPlayer.lock();
    if (!c || !player || !player->ghostLight || !player->ghostLight->active)
        return false;
    const f32 dx = c->x - player->x, dy = c->y - player->y;
    if (!(std::sqrt(dx * dx + dy * dy) < kPlayerLightRange))
        return false;
    // The bearing in whole degrees, 0 down and 90 left, as the light counts.
    const f64 theta = std::atan2(f64(-dx), f64(dy)) * kDegreesPerRadian;
    const f64 bearing = std::fmod(360.0 - std::trunc(-theta), 360.0);
    // The light's angle in whole degrees; one that is not a number lights nothing.
    const f64 light = std::trunc(f64(player->ghostLight->angle));
    if (!std::isfinite(light))
        return false;
    // The difference the short way round the circle, so that a light just
    // either side of 0 reaches bearings just across it.
    f64 gap = std::fmod(std::fabs(light - bearing), 360.0);
    if (gap > 180.0)
        gap = 360.0 - gap;
    if (!(gap < kPlayerLightHalfWidth))
        return false;
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    return !map || !map->isHitSightLine(c->x, c->y, player->x, player->y);
}

CCharacterMgr::CharacterRef CCharacterMgr::getGhostLightSource(const CharacterRef& c) const
{
    if (!c)
        return nullptr;
    // A lit firefly lights the character first.
    for (const auto& [id, item] : characters[VW_CHARACTER_TYPE_ITEM])
        if (item->resourceId == kItemFirefly && item->reactionItemFlag
            && distance(item->x, item->y, c->x, c->y) < kFireflyRadius)
            return item;
    // Then the player's hand light.
    if (const CharacterRef player = mainPlayer.lock(); player && isInPlayerLight(c))
        return player;
    // Then the light of a gimmick.
    for (const auto& [id, gimmick] : characters[VW_CHARACTER_TYPE_GIMMICK]) {
        f32 x = 0, y = 0, radius = 0;
        if (lampPoint(*gimmick, x, y, radius) && distance(x, y, c->x, c->y) < radius)
            return gimmick;
    }
    return nullptr;
}

bool CCharacterMgr::isNearPoint(const CharacterRef& c, f32 x, f32 y) const
{
    return c && distance(x, y, c->x, c->y) < 60.0f;
}
