// What relates a character to another or to a path: the carried partner, the
// check range and the facing test, the reaction pattern, the wander points
// and the route along the main player's trail.

#include "world/Character/CCharacter.h"

#include "framework/Data/DirectionCodes.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <algorithm>
#include <cmath>

namespace {

// Words of the character record.
constexpr u32 kReactingItemPattern = 0xA0;
// Byte offset used when the target's item is not in the character's list, including when that list
// is empty.
constexpr u32 kOtherItemPattern = 0xC8;
// cos 45 degrees: the cone in which a character faces another.
constexpr f32 kFrontCosine = 0.707f;

// Builds the value from single bytes, lowest first, so the offset needs no alignment: bytes 01 02
// 00 00 give 0x0201, or 513. The shifts are done unsigned, so a high top byte does not overflow.
i32 recordWord(const u8* record, u32 offset)
{
    return i32(u32(record[offset]) | u32(record[offset + 1]) << 8 | u32(record[offset + 2]) << 16 |
               u32(record[offset + 3]) << 24);
}

} // namespace

void CCharacter::setLifted(CharacterType liftedType, i32 liftedId)
{
    lifted = g_charMgr ? g_charMgr->get(liftedType, liftedId) : nullptr;
    if (lifted)
        lifted->isLifted = 1;
}

// Measures against this character's own radius, and the edge itself is outside: with a radius of
// 50, an offset of (30, 40) fails. Items are tested in whatever state they are in, other kinds
// only while active.
bool CCharacter::isInCheckRange(const std::shared_ptr<CCharacter>& other) const
{
    if (!other || (state != VW_CHARACTER_STATE_ACTIVE && type != VW_CHARACTER_TYPE_ITEM))
        return false;
    return std::hypot(other->x - x, other->y - y) < checkRadius;
}

// The facing is the other's, so this asks whether this character stands in the cone before the
// other. With a facing of (1, 0), an offset of (30, 30) gives 0.7071 and just passes, while (30,
// 31) gives 0.695 and fails.
bool CCharacter::isInFront(const std::shared_ptr<CCharacter>& other) const
{
    if (!isInCheckRange(other))
        return false;
    const DirVector* facing = getDirVector(other->direction);
    const f32 dx = x - other->x;
    const f32 dy = y - other->y;
    const f32 distance = std::hypot(dx, dy);
    // Two characters on one spot have no direction between them, and the division below needs a
    // distance above zero.
    if (!facing || !(distance > 0.0f))
        return false;
    return (facing->x * dx + facing->y * dy) / distance > kFrontCosine;
}

i32 CCharacter::getReactionItemPattern() const
{
    if (!reactionTarget || !g_charMgr)
        return 0;
    const u8* record = g_charMgr->findCharacterRecord(resourceId);
    if (!record)
        return 0;
    // The count is held within the array, so a negative one searches nothing and one too large
    // stops at the array's end.
    const size_t listed = size_t(std::clamp<i32>(reactionItemCount, 0, i32(reactionItems.size())));
    const auto end = reactionItems.begin() + std::ptrdiff_t(listed);
    const bool reacting = std::find(reactionItems.begin(), end, reactionTarget->itemNo) != end;
    return recordWord(record, reacting ? kReactingItemPattern : kOtherItemPattern);
}

void CCharacter::overwriteMoveAboutPoint(i32 i, f32 px, f32 py, f32 pz)
{
    if (i >= 0 && size_t(i) < moveAboutPoints.size())
        moveAboutPoints[size_t(i)] = {px, py, pz};
}

// Walks the trail back from the player until a point can be reached in a straight line. Each point
// goes to the front, so the route ends up in walking order: if only the third newest is reachable,
// it holds third, second, newest. With no reachable point it holds the whole trail, and without a
// map or player it stays empty.
void CCharacter::planRoute()
{
    routePoints.clear();
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    if (!map || !player)
        return;
    const f32 shift = 2.0f * hitRadius;
    for (const RoutePoint& p : player->positionTrail) { // newest first
        const auto clear = [&](const RoutePoint& q) { return !map->isHitLineLong(x, y, q.x, q.y); };
        if (clear(p)) {
            routePoints.push_front({p.x, p.y, p.z});
            return;
        }
        const RoutePoint shifted[] = {
            {p.x - shift, p.y, p.z}, {p.x + shift, p.y, p.z}, {p.x, p.y - shift, p.z}, {p.x, p.y + shift, p.z}};
        const auto found = std::find_if(std::begin(shifted), std::end(shifted), clear);
        if (found != std::end(shifted)) {
            routePoints.push_front(*found);
            return;
        }
        routePoints.push_front(p);
    }
}
