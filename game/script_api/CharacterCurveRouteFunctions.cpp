// Movement a script drives frame by frame: a curve task that only reports
// its velocity until it ends, the route search that leads an enemy to what
// it found, and the wander points an enemy patrols between. The steps are
// passed on to a mover by the script.
#include "script_api/CharacterCurveRouteFunctions.h"

#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "script_api/StepVector.h"
#include "world/Character/CCharacter.h"
#include "world/Map/CMap.h"

#include <cmath>

namespace {

// What VwCharacterGetMoveSpeed reports, whatever the character.
constexpr f32 kMoveSpeed = 0.5f;

int VwCharacterSetBSpline(lua_State* L) noexcept
{
    const f32 dx = argFloat(L, 1), dy = argFloat(L, 2), frames = argFloat(L, 3);
    const i32 along = argInt(L, 4), angle = argInt(L, 5), offset = argInt(L, 6), ease = argInt(L, 7);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    auto motion = std::make_unique<CCharaMotion>(c);
    motion->setBSpline(c->x + dx, c->y + dy, 0.0f, frames, f32(along), f32(angle), f32(offset), ease);
    if (motion->type != kMotionFinished)
        c->addMotion(std::move(motion));
    return 0;
}

int VwCharacterMoveBSpline(lua_State* L) noexcept
{
    lua_settop(L, 0);
    StepVector velocity;
    // Already in pixels per script frame.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->getBSplineVelocity(&velocity.x, &velocity.y);
    pushStep(L, velocity);
    return 2;
}

int VwCharacterIsActiveBSpline(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    bool active = false;
    if (c)
        for (const std::unique_ptr<CCharaMotion>& m : c->motions)
            active = active || (m->type == kMotionCurve && m->curveActive);
    // The one character function that answers a Lua boolean.
    lua_pushboolean(L, active);
    return 1;
}

// The step toward the main player for an enemy that found it: along the
// route while the route still ends near the player, else straight; where a
// wall stands between them the enemy waits this call while a route is
// planned (when the player is near enough to plan for).
StepVector routeSearchStep(CCharacter& c, const CCharacter& player, f32 speed)
{
    f32 planDistance = std::hypot(player.x - c.x, player.y - c.y);
    if (!c.routePoints.empty()) {
        const RoutePoint& end = c.routePoints.back();
        planDistance = std::hypot(end.x - player.x, end.y - player.y);
        if (!(planDistance > kRouteStale))
            return stepAlongRoute(c, speed);
    }
    // Without a map nothing can be tested or planned: straight on.
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!(c.hitRadius > 0.0f && map && map->isHitLineLong(c.x, c.y, player.x, player.y)))
        return stepToward(c, player.x, player.y, speed);
    if (planDistance < kRoutePlanRange)
        c.planRoute();
    return {};
}

int VwCharacterMoveToTargetByRoutSearch(lua_State* L) noexcept
{
    const f32 speed = argFloat(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    StepVector step;
    if (c && c->discoveryTarget.type != VW_CHARACTER_TYPE_PLAYER) {
        // Anything but the player is approached directly.
        if (const std::shared_ptr<CCharacter> target = findCharacter(c->discoveryTarget.type, c->discoveryTarget.id))
            step = stepToward(*c, target->x, target->y, speed);
    } else if (c) {
        if (const std::shared_ptr<CCharacter> player = lockMainPlayer())
            step = routeSearchStep(*c, *player, speed);
    }
    pushStep(L, step);
    return 2;
}

int VwCharacterAddMoveAbout(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->moveAboutPoints.push_back({x, y, 0.0f});
    return 0;
}

int VwCharacterGetMoveAboutNum(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? double(c->moveAboutPoints.size()) : 0.0);
    return 1;
}

// Wander point `index` of the character; null outside the list.
const RoutePoint* moveAboutPoint(const std::shared_ptr<CCharacter>& c, i32 index)
{
    return c && index >= 0 && size_t(index) < c->moveAboutPoints.size() ? &c->moveAboutPoints[size_t(index)]
                                                                        : nullptr;
}

int VwCharacterGetMoveAbout(lua_State* L) noexcept
{
    const i32 index = argInt(L, 1);
    const f32 speed = argFloat(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    StepVector step;
    if (const RoutePoint* p = moveAboutPoint(c, index)) {
        step = {p->x - c->x, p->y - c->y};
        // Nearer than one step (or with speed 0) the whole offset: the step
        // never passes the point.
        if (speed != 0.0f && std::hypot(step.x, step.y) > speed)
            step = stepToward(*c, p->x, p->y, speed);
    }
    pushStep(L, step);
    return 2;
}

int VwCharacterGetMoveAboutXy(lua_State* L) noexcept
{
    const i32 index = argInt(L, 1);
    lua_settop(L, 0);
    const RoutePoint* p = moveAboutPoint(lockCurrentObject(), index);
    pushStep(L, p ? StepVector{p->x, p->y} : StepVector{});
    return 2;
}

int VwCharacterOverWriteMoveAbout(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2);
    const i32 index = argInt(L, 3);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->overwriteMoveAboutPoint(index, x, y, 0.0f);
    return 0;
}

int VwCharacterGetMoveSpeed(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, kMoveSpeed);
    return 1;
}

int VwCharacterGetDistance(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> other = argCharacter(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c || !other) {
        pushNumber(L, -1);
        return 1;
    }
    const f32 dx = other->x - c->x, dy = other->y - c->y;
    pushNumber(L, std::sqrt(dx * dx + dy * dy));
    return 1;
}

constexpr ScriptFunctionEntry kCharacterCurveRouteFunctions[] = {
    {"VwCharacterSetBSpline", &VwCharacterSetBSpline},
    {"VwCharacterMoveBSpline", &VwCharacterMoveBSpline},
    {"VwCharacterIsActiveBSpline", &VwCharacterIsActiveBSpline},
    {"VwCharacterMoveToTargetByRoutSearch", &VwCharacterMoveToTargetByRoutSearch},
    {"VwCharacterAddMoveAbout", &VwCharacterAddMoveAbout},
    {"VwCharacterGetMoveAboutNum", &VwCharacterGetMoveAboutNum},
    {"VwCharacterGetMoveAbout", &VwCharacterGetMoveAbout},
    {"VwCharacterGetMoveAboutXy", &VwCharacterGetMoveAboutXy},
    {"VwCharacterOverWriteMoveAbout", &VwCharacterOverWriteMoveAbout},
    {"VwCharacterGetMoveSpeed", &VwCharacterGetMoveSpeed},
    {"VwCharacterGetDistance", &VwCharacterGetDistance},
};

} // namespace

ScriptFunctionTable characterCurveRouteFunctions() { return kCharacterCurveRouteFunctions; }
