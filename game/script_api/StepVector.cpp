/*
 * Works out a character's next step toward a point or along its route, and pushes it for a script.
 * The character stays where it is, but its route may lose a point.
 */
#include "script_api/StepVector.h"

#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"

#include <cmath>

namespace {

constexpr f32 kRoutePointReached = 10.0f;

} // namespace

StepVector stepToward(const CCharacter& c, f32 px, f32 py, f32 length)
{
    const f32 vx = px - c.x, vy = py - c.y;
    const f32 distance = std::sqrt(vx * vx + vy * vy);
    // Negated so that a distance that is no number also gives (0, 0).
    if (!(distance > 0.0f))
        return {};
    // An offset of (3, 4) with length 10 gives (6, 8).
    return {vx / distance * length, vy / distance * length};
}

StepVector stepAlongRoute(CCharacter& c, f32 length)
{
    // A copy, since pop_front destroys the point while it may still be needed.
    RoutePoint aim = c.routePoints.front();
    if (std::hypot(aim.x - c.x, aim.y - c.y) < kRoutePointReached) {
        c.routePoints.pop_front();
        // With no point left, the one just reached is still aimed at.
        if (!c.routePoints.empty())
            aim = c.routePoints.front();
    }
    return stepToward(c, aim.x, aim.y, length);
}

void pushStep(lua_State* L, StepVector step)
{
    pushNumber(L, step.x);
    pushNumber(L, step.y);
}
