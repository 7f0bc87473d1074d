// Moving the current object: the movers give it a move task (and a carried
// character one of the same kind), the step functions only answer the step a
// script should pass on to a mover. Durations are script frames; the task
// scales them, and a duration of 0 places the character at once.
#include "script_api/CharacterMovementFunctions.h"

#include "framework/Data/DirectionCodes.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "script_api/StepVector.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/MapBytes.h"

#include <algorithm>
#include <cmath>

namespace {

// Lift types.
constexpr i32 kLiftPush = 0;
constexpr i32 kLiftPull = 3;

// A push moves 64 pixels per axis over 36 script frames.
constexpr f32 kPushStep = 64.0f;
constexpr f32 kPushFrames = 36.0f;
constexpr f32 kPushFramesPerPixel = 0.015625f; // 1 / 64

// The record word that marks an enemy salt and the light slow down.
constexpr u32 kRecordSlowable = 4;
constexpr f32 kSaltRadius = 96.0f;
constexpr f32 kSaltFactor = 0.25f;
constexpr i32 kFlowerTalisman = 9;
constexpr f32 kLitFactor = 0.5f;

// Screen edges of CCharacter::checkScreenEdge.
constexpr u32 kEdgeLeft = 0x1, kEdgeBottom = 0x10, kEdgeTop = 0x100, kEdgeRight = 0x1000;

// How the lit test of the speed factors is made: the main player's light
// tested now, or the flag the light pass left on the character.
enum class LitBy { PlayerLight, LightPassFlag };

// How much an enemy's movement is slowed: a quarter near salt, a half while
// lit with the flower talisman equipped. Others, and enemies without the
// record word, move as asked.
f32 enemySpeedFactor(const std::shared_ptr<CCharacter>& c, LitBy litBy)
{
    if (c->type != VW_CHARACTER_TYPE_ENEMY || !g_charMgr)
        return 1.0f;
    const u8* record = g_charMgr->findCharacterRecord(c->resourceId);
    if (!record || mapbytes::i32At(record, kRecordSlowable) == 0)
        return 1.0f;
    f32 factor = 1.0f;
    if (g_charMgr->findSaltNear(RoutePoint{c->x, c->y, c->z}, kSaltRadius))
        factor *= kSaltFactor;
    const bool lit = litBy == LitBy::PlayerLight ? g_charMgr->isInPlayerLight(c) : c->ghostLightHit != 0;
    if (g_charMgr->equipTalisman == kFlowerTalisman && lit)
        factor *= kLitFactor;
    return factor;
}

// A plain or push move to (x, y, 0): added, or applied at once for a
// duration of 0 (the task is then dropped).
void giveMove(const std::shared_ptr<CCharacter>& c, f32 toX, f32 toY, f32 frames, bool push = false)
{
    auto motion = std::make_unique<CCharaMotion>(c);
    if (push)
        motion->setMovePlayer(toX, toY, 0.0f, frames);
    else
        motion->setMove(toX, toY, 0.0f, frames);
    if (motion->type != kMotionFinished)
        c->addMotion(std::move(motion));
}

// On an automatically scrolling map a player may not pass the two screen
// edges that lie ahead in the scroll's direction.
void holdAtScreenEdges(const CCharacter& c, f32& dx, f32& dy)
{
    const u32 edges = c.checkScreenEdge();
    const std::shared_ptr<CMap> map = edges ? lockCurrentMap() : nullptr;
    if (!map)
        return;
    const i32 direction = map->camera.autoScrollDirection;
    const bool left = direction == 1 || direction == 7;
    const bool up = direction == 7 || direction == 9;
    if (direction != 1 && direction != 3 && direction != 7 && direction != 9)
        return;
    if (left ? (edges & kEdgeLeft) && dx < 0.0f : (edges & kEdgeRight) && dx > 0.0f)
        dx = 0.0f;
    if (up ? (edges & kEdgeTop) && dy < 0.0f : (edges & kEdgeBottom) && dy > 0.0f)
        dy = 0.0f;
}

// The way a step of (dx, dy) goes along each axis: -1, 0 or 1 (0 also for
// a component that is no number).
i32 sign(f32 v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

// Pushing or pulling the carried object. Valid only when the object may be
// pushed the way the step goes (the carrier's facing for a push, the
// opposite for a pull): then each moving axis steps a whole push, cut short
// at the object's bounds (its variables 1 and 2, read even when unset), and
// the push lasts in proportion. Otherwise nothing moves. Answers whether
// the tasks are push moves.
bool applyPushRules(const CCharacter& carrier, const CCharacter& carried, f32& dx, f32& dy, f32& frames)
{
    // Any facing code is stored; one far outside 1 to 9 names no way.
    const i32 d = carrier.direction;
    const i32 pushed = carrier.liftType == kLiftPush ? d : i32(10 - i64(d));
    const DirVector* way = getDirVector(pushed);
    if (carried.pushDirection != pushed || !way || sign(dx) != sign(way->x) || sign(dy) != sign(way->y)) {
        dx = dy = frames = 0.0f;
        return false;
    }
    dx = f32(sign(dx)) * kPushStep;
    dy = f32(sign(dy)) * kPushStep;
    frames = kPushFrames;
    const f32 boundX = f32(carried.getVariable(1)), boundY = f32(carried.getVariable(2));
    const f32 nx = carried.x + dx, ny = carried.y + dy;
    bool bounded = false;
    if ((way->x < 0.0f && nx < boundX) || (way->x > 0.0f && nx > boundX)) {
        dx += boundX - nx;
        bounded = true;
    }
    if ((way->y < 0.0f && ny < boundY) || (way->y > 0.0f && ny > boundY)) {
        dy += boundY - ny;
        bounded = true;
    }
    if (bounded) {
        frames = kPushFrames * std::max(std::fabs(dx), std::fabs(dy)) * kPushFramesPerPixel;
        if (frames < kPushFramesPerPixel)
            frames = 0.0f;
    }
    return true;
}

int VwCharacterMove(lua_State* L) noexcept
{
    f32 dx = argFloat(L, 1), dy = argFloat(L, 2), frames = argFloat(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c) {
        pushNumber(L, 0);
        return 1;
    }
    holdAtScreenEdges(*c, dx, dy);
    const f32 factor = enemySpeedFactor(c, LitBy::PlayerLight);
    dx *= factor;
    dy *= factor;
    const std::shared_ptr<CCharacter> carried = c->getLifted();
    bool push = false;
    if (carried && (c->liftType == kLiftPush || c->liftType == kLiftPull))
        push = applyPushRules(*c, *carried, dx, dy, frames);
    giveMove(c, c->x + dx, c->y + dy, frames, push);
    // Whatever the lift type, what is carried goes along.
    if (carried)
        giveMove(carried, carried->x + dx, carried->y + dy, frames, push);
    pushNumber(L, dx != 0.0f || dy != 0.0f ? 1 : 0);
    return 1;
}

int VwCharacterMoveBaseCharacter(lua_State* L) noexcept
{
    const f32 dx = argFloat(L, 1), dy = argFloat(L, 2), frames = argFloat(L, 3);
    const std::shared_ptr<CCharacter> base = argCharacter(L, 4);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && base)
        giveMove(c, base->x + dx, base->y + dy, frames);
    return 0;
}

int VwCharacterMoveAbsolute(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2), frames = argFloat(L, 3);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        giveMove(c, x, y, frames);
    return 0;
}

int VwCharacterMoveTo(lua_State* L) noexcept
{
    const f32 speed = argFloat(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    if (!c || !player)
        return 0;
    StepVector step = stepToward(*c, player->x, player->y, speed);
    // This mover asks the light pass's flag rather than testing the light.
    const f32 factor = enemySpeedFactor(c, LitBy::LightPassFlag);
    giveMove(c, c->x + step.x * factor, c->y + step.y * factor, 1.0f);
    return 0;
}

int VwCharacterMoveToGhostLight(lua_State* L) noexcept
{
    const i32 lightId = argInt(L, 1);
    const f32 speed = argFloat(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    StepVector step;
    if (c && g_charMgr) {
        const auto found = g_charMgr->lights.find(lightId);
        const std::shared_ptr<CCharacter> carrier =
            found != g_charMgr->lights.end() && found->second ? found->second->getCharacter().lock() : nullptr;
        // Speed 0 answers the whole way there.
        if (carrier)
            step = speed == 0.0f ? StepVector{carrier->x - c->x, carrier->y - c->y}
                                 : stepToward(*c, carrier->x, carrier->y, speed);
    }
    pushStep(L, step);
    return 2;
}

int VwCharacterMoveToDiscoveryTarget(lua_State* L) noexcept
{
    const f32 speed = argFloat(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    StepVector step;
    if (c && player) {
        // A found player is the main player, whatever id was recorded; a
        // found character that is gone leaves the enemy where it stands.
        const CharacterKey found = c->discoveryTarget;
        std::shared_ptr<CCharacter> target =
            found.type == VW_CHARACTER_TYPE_PLAYER ? player : findCharacter(found.type, found.id);
        if (!target)
            target = c;
        step = stepToward(*c, target->x, target->y, speed);
    }
    pushStep(L, step);
    return 2;
}

int VwCharacterMoveToSpeed(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2), speed = argFloat(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    // Without a character the target itself goes back.
    pushStep(L, c ? stepToward(*c, x, y, speed) : StepVector{x, y});
    return 2;
}

// The step toward (x, y) for a character that follows the main player's
// trail: straight in clear line, else along the route, planned anew when it
// no longer leads to the target (and the target is near enough to plan for).
StepVector routePlanningStep(CCharacter& c, f32 x, f32 y, f32 speed)
{
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (map && !map->isHitLineLong(c.x, c.y, x, y)) {
        c.routePoints.clear();
        return stepToward(c, x, y, speed);
    }
    const bool nearEnough = std::hypot(x - c.x, y - c.y) < kRoutePlanRange;
    if (!c.routePoints.empty()) {
        const RoutePoint& end = c.routePoints.back();
        if (!(std::hypot(end.x - x, end.y - y) > kRouteStale))
            return stepAlongRoute(c, speed);
        if (map && nearEnough)
            c.planRoute();
        return stepToward(c, x, y, speed);
    }
    // Without a map nothing can be planned: the character heads straight on.
    if (c.hitRadius > 0.0f && map && nearEnough)
        c.planRoute();
    return stepToward(c, x, y, speed);
}

int VwCharacterMoveToSpeedByRoutePlanning(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2), speed = argFloat(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushStep(L, c ? routePlanningStep(*c, x, y, speed) : StepVector{x, y});
    return 2;
}

int VwCharacterMoveHeight(lua_State* L) noexcept
{
    const f32 dh = argFloat(L, 1), frames = argFloat(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    auto motion = std::make_unique<CCharaMotion>(c);
    motion->setHeight(c->height + dh, frames);
    if (motion->type != kMotionFinished)
        c->addMotion(std::move(motion));
    return 0;
}

int VwCharacterMoveDirection(lua_State* L) noexcept
{
    const i32 direction = argInt(L, 1);
    const f32 distance = argFloat(L, 2), frames = argFloat(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    // -1 is the character's own facing; a code with no way to go moves nothing.
    const DirVector* way = getDirVector(direction == -1 ? c->direction : direction);
    if (!way)
        return 0;
    const f32 length = distance * enemySpeedFactor(c, LitBy::PlayerLight);
    giveMove(c, c->x + way->x * length, c->y + way->y * length, frames);
    return 0;
}

constexpr ScriptFunctionEntry kCharacterMovementFunctions[] = {
    {"VwCharacterMove", &VwCharacterMove},
    {"VwCharacterMoveBaseCharacter", &VwCharacterMoveBaseCharacter},
    {"VwCharacterMoveAbsolute", &VwCharacterMoveAbsolute},
    {"VwCharacterMoveTo", &VwCharacterMoveTo},
    {"VwCharacterMoveToGhostLight", &VwCharacterMoveToGhostLight},
    {"VwCharacterMoveToDiscoveryTarget", &VwCharacterMoveToDiscoveryTarget},
    {"VwCharacterMoveToSpeed", &VwCharacterMoveToSpeed},
    {"VwCharacterMoveToSpeedByRoutePlanning", &VwCharacterMoveToSpeedByRoutePlanning},
    {"VwCharacterMoveHeight", &VwCharacterMoveHeight},
    {"VwCharacterMoveDirection", &VwCharacterMoveDirection},
};

} // namespace

ScriptFunctionTable characterMovementFunctions() { return kCharacterMovementFunctions; }
