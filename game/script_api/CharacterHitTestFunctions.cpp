// The tests a character script asks before it moves its character: the step
// is an offset from the current object's position, and the answer is either
// whether something is touched or the offset corrected. None of them moves
// anything.
#include "script_api/CharacterHitTestFunctions.h"

#include "script_api/CharacterHitTests.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"
#include "world/Map/CMap.h"

namespace {

using characterhits::Step;

// Each entry reads the step, clears the stack, locks the character and, for wall tests, the map,
// then asks characterhits or CMap and pushes a flag or a step. Applying the returned step is left
// to the script. A character whose hit radius is not above zero is generally not tested: flags
// answer false and steps come back unchanged, though a thrown or gimmick test can be switched on
// by its own radius argument. Without a character or map, the wall tests that return a step answer
// zero.
Step argStep(lua_State* L) { return {argFloat(L, 1), argFloat(L, 2)}; }

// Pushes x and then y, so callers must return 2 to Lua.
void pushStep(lua_State* L, Step step)
{
    pushNumber(L, step.x);
    pushNumber(L, step.y);
}

// Probes a single point, the step lengthened by the hit radius, not the path to it. A step of (3,
// 4) has length 5, so with radius 5 the point lies at (6, 8) from the character.
int VwCharacterCheckHitMap(lua_State* L) noexcept
{
    const Step step = argStep(L);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    pushFlag(L, c && map && c->hitRadius > 0.0f && characterhits::probeSolid(*map, *c, step));
    return 1;
}

// The step may be turned along a wall, and becomes zero when that slide meets a second wall.
int VwCharacterCheckHitMapLine(lua_State* L) noexcept
{
    Step step = argStep(L);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!c || !map)
        step = {};
    else if (c->hitRadius > 0.0f)
        step = characterhits::slideAlongWalls(*map, *c, step);
    pushStep(L, step);
    return 2;
}

int VwCharacterCheckHitMapLineThrow(lua_State* L) noexcept
{
    Step step = argStep(L);
    const f32 radius = argFloat(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    // With neither radius above zero the answer is a zero step, unlike VwCharacterCheckHitMapLine,
    // which then returns the step unchanged. A radius argument above zero takes the place of the
    // character's own.
    if (!c || !map || !(c->hitRadius > 0.0f || radius > 0.0f))
        step = {};
    else
        step = characterhits::slideThrown(*map, *c, step, radius);
    pushStep(L, step);
    return 2;
}

// Needs no map; without a character the step comes back as given.
int VwCharacterCheckHitContactGimmick(lua_State* L) noexcept
{
    Step step = argStep(L);
    // Only switches the test on: the boxes are tested with the own radius.
    const f32 radius = argFloat(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && (c->hitRadius > 0.0f || radius > 0.0f))
        step = characterhits::slideAlongGimmicks(c, step);
    pushStep(L, step);
    return 2;
}

int VwCharacterIsHitMapLine(lua_State* L) noexcept
{
    const Step step = argStep(L);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    bool hit = false;
    if (c && map && c->hitRadius > 0.0f) {
        HitResult result;
        // Only the yes or no is used; the slide written into result is dropped.
        hit = map->checkHitLine(c->x, c->y, c->x + step.x, c->y + step.y, c->hitRadius, c->throwed, result);
        // The line test remembers the wall it hit in the map, so it is cleared here by hand to
        // keep it from affecting the next call; the slide helpers in characterhits do the same
        // themselves.
        map->lastHitSegment = nullptr;
    }
    pushFlag(L, hit);
    return 1;
}

int VwCharacterIsHitMapLineLong(lua_State* L) noexcept
{
    const Step step = argStep(L);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CMap> map = lockCurrentMap();
    // The radius only switches the test on: the line itself has none.
    pushFlag(L, c && map && c->hitRadius > 0.0f && map->isHitLineLong(c->x, c->y, c->x + step.x, c->y + step.y));
    return 1;
}

// Players, enemies and gimmicks are tried in that order, each push starting from the step the
// previous one left, so the result can depend on the order.
int VwCharacterCheckHitCharacter(lua_State* L) noexcept
{
    Step step = argStep(L);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && c->hitRadius > 0.0f)
        step = characterhits::keepOutOfCharacters(c, step);
    pushStep(L, step);
    return 2;
}

constexpr ScriptFunctionEntry kCharacterHitTestFunctions[] = {
    {"VwCharacterCheckHitMap", &VwCharacterCheckHitMap},
    {"VwCharacterCheckHitMapLine", &VwCharacterCheckHitMapLine},
    {"VwCharacterCheckHitMapLineThrow", &VwCharacterCheckHitMapLineThrow},
    {"VwCharacterCheckHitContactGimmick", &VwCharacterCheckHitContactGimmick},
    {"VwCharacterIsHitMapLine", &VwCharacterIsHitMapLine},
    {"VwCharacterIsHitMapLineLong", &VwCharacterIsHitMapLineLong},
    {"VwCharacterCheckHitCharacter", &VwCharacterCheckHitCharacter},
};

} // namespace

ScriptFunctionTable characterHitTestFunctions() { return kCharacterHitTestFunctions; }
