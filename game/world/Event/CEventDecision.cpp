/*
 * Evaluates one trigger and steps its state. A call to check first requires the condition flags to
 * hold, then test picks the condition by type: an actor in a region, a character facing a point, a
 * flag byte or an item count. The outcome is written back as fired or armed, except that a rearmed
 * trigger takes its own path first. Besides the state, a successful facing test also asks the
 * shared interaction icon to close.
 */
#include "world/Event/CEventDecision.h"

#include "framework/Data/DirectionCodes.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

#include <cmath>
#include <limits>

namespace {

constexpr i32 kLastFlag = 44999;
// About the cosine of 45 degrees, so the point may lie up to roughly that far to either side of
// the facing direction.
constexpr f32 kFacingCos = 0.707f;

u8 flagByte(i32 flag) { return g_gameData && g_gameData->flags ? g_gameData->flags->get(flag) : 0; }

// A condition flag of 0 or below asks for nothing; any other must be a
// flag number whose byte is exactly 1.
bool conditionHolds(i32 flag) { return flag <= 0 || (flag <= kLastFlag && flagByte(flag) == 1); }

// The sign of an edge value truncated toward zero: a value in (-1, 1) is an
// edge line and counts for both sides. Values past int range keep their
// sign; no number belongs to neither side.
struct EdgeSign {
    bool nonNegative;
    bool nonPositive;
};

// For example 1.5 is non-negative only, while -0.4 truncates to zero and sets both fields.
EdgeSign edgeSign(f32 e)
{
    if (std::isnan(e))
        return {false, false};
    const f32 t = std::trunc(e);
    return {t >= 0.0f, t <= 0.0f};
}

} // namespace

bool CEventDecision::areFlagsSet() const
{
    // The slots default to -1, which holds, so a trigger without conditions passes.
    for (i32 flag : conditionFlags)
        if (!conditionHolds(flag))
            return false;
    return true;
}

bool CEventDecision::test(const std::shared_ptr<CCharacter>& c) const
{
    switch (type) {
    case kEventRegionAnyActor:
        return isAnyActorInside();
    case kEventRegionTarget: {
        const std::shared_ptr<CCharacter> t = target.lock();
        // An expired target makes the test fail rather than keeping the last result.
        return t && isInside(*t);
    }
    case kEventCheckPoint:
        return isFacing(c);
    case kEventFlag:
        // Any nonzero byte fires here, whereas a condition flag must be exactly 1.
        return flagByte(flagOrItem) != 0;
    case kEventItem:
        return g_itemMgr && g_itemMgr->getNum(flagOrItem) > 0;
    default:
        return false;
    }
}

bool CEventDecision::check(const std::shared_ptr<CCharacter>& c)
{
    // Unmet conditions return before the state step, so a fired trigger stays fired meanwhile.
    if (!areFlagsSet())
        return false;
    if (state == kEventArmed || state == kEventFired) {
        const bool hit = test(c);
        state = hit ? kEventFired : kEventArmed;
        return hit;
    }
    if (state == kEventRearmed) {
        // A region fires again only after it was left once; a check point
        // is acted on, so it fires at once.
        if (type == kEventRegionAnyActor || type == kEventRegionTarget) {
            // While the actor is still inside, the state stays rearmed. The first miss arms it,
            // and a later call can fire.
            if (!test(c))
                state = kEventArmed;
            return false;
        }
        if (type == kEventCheckPoint) {
            const bool hit = isFacing(c);
            state = hit ? kEventFired : kEventArmed;
            return hit;
        }
        // Flag and item triggers spend this call on arming; their condition is first tested on the
        // next one.
        state = kEventArmed;
        return false;
    }
    return false;
}

bool CEventDecision::isAnyActorInside() const
{
    if (!g_charMgr)
        return false;
    for (CharacterType kind : {VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_ENEMY})
        for (const auto& entry : g_charMgr->characters[size_t(kind)])
            if (isInside(*entry.second))
                return true;
    return false;
}

bool CEventDecision::isInside(const CCharacter& c) const
{
    const f32 px = c.x;
    const f32 py = c.y;
    // The circle counts as inside by itself, its rim included; the default radius of -1 switches
    // it off.
    if (radius > 0.0f && std::hypot(checkPosition.x - px, checkPosition.y - py) <= radius)
        return true;
    if (region.size() < 3)
        return false;
    const f32 x0 = region[0].x;
    const f32 y0 = region[0].y;
    // The outline is split into a fan of triangles around point 0: four points give (0,1,2) and
    // (0,2,3).
    for (size_t i = 2; i < region.size(); ++i) {
        const EventPoint& a = region[i - 1];
        const EventPoint& b = region[i];
        // Each value is a cross product telling on which side of an edge the position lies. For
        // the triangle (0,0), (10,0), (0,10) and position (5,3) they are 30, 20 and 50, all of one
        // sign, hence inside. Accepting either sign makes the winding order irrelevant.
        const EdgeSign e1 = edgeSign((y0 - a.y) * px + (a.y - py) * x0 + a.x * (py - y0));
        const EdgeSign e2 = edgeSign((a.y - b.y) * px + (b.y - py) * a.x + (py - a.y) * b.x);
        const EdgeSign e3 = edgeSign((b.y - y0) * px + (y0 - py) * b.x + (py - b.y) * x0);
        if ((e1.nonNegative && e2.nonNegative && e3.nonNegative) ||
            (e1.nonPositive && e2.nonPositive && e3.nonPositive))
            return true;
    }
    return false;
}

bool CEventDecision::isFacing(const std::shared_ptr<CCharacter>& c) const
{
    if (!c)
        return false;
    const DirVector* dir = getDirVector(c->direction);
    if (!dir)
        return false;
    const f32 vx = checkPosition.x - c->x;
    const f32 vy = checkPosition.y - c->y;
    const f32 dist = std::sqrt(vx * vx + vy * vy);
    // Written negated so that a distance that is not a number is rejected too.
    if (!(dist < radius))
        return false;
    // Standing exactly on the point gives a zero vector, whose product of 0 fails the facing
    // limit.
    const f32 ux = dist > 0.0f ? vx / dist : 0.0f;
    const f32 uy = dist > 0.0f ? vy / dist : 0.0f;
    if (!(dir->x * ux + dir->y * uy > kFacingCos))
        return false;
    if (c->type == VW_CHARACTER_TYPE_PLAYER && g_charMgr && g_charMgr->interactionIcon)
        g_charMgr->interactionIcon->closeRequest = 1;
    return true;
}
