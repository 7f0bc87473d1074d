#include "script_api/CharacterHitTests.h"

#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Support/WalkByKey.h"

#include <cmath>

namespace characterhits {
namespace {

constexpr i32 kLiftHold = 1;
// Walls of every mover: what a thrown object meets.
constexpr i32 kThrownPassKind = 1;

// Characters that walk with the player and pass through it (and, for the
// main player, it through them).
constexpr i32 kFollowers[] = {49251, 49022, 49023, 49012, 49013};
// Characters that pass through players as well.
constexpr i32 kPassingPlayers[] = {42180, 42190, 42200};

template <size_t N>
bool listed(const i32 (&numbers)[N], i32 number)
{
    for (i32 n : numbers)
        if (n == number)
            return true;
    return false;
}

// Lengths as the game takes them: the single-precision sum, its root in
// double precision, back to single.
f32 length(f32 x, f32 y) { return f32(std::sqrt(double(x * x + y * y))); }

// The line tests that remember a wall forget it again: nothing carries from
// one script call to the next.
struct ForgetHitWall {
    CMap& map;
    ~ForgetHitWall() { map.lastHitSegment = nullptr; }
};

Step slide(const HitResult& hit) { return {hit.slideX, hit.slideY}; }

// c's circle of radius r at its position plus the step just touches q's
// circle when it would overlap it; on q's centre it stays where it is.
Step pushOutOf(const CCharacter& c, f32 r, const CCharacter& q, Step step)
{
    const f32 vx = c.x + step.x - q.x;
    const f32 vy = c.y + step.y - q.y;
    const f32 d = length(vx, vy);
    const f32 reach = q.hitRadius + r;
    if (!(reach > d))
        return step;
    if (d == 0.0f)
        return {0.0f, 0.0f};
    return {q.x + reach * vx / d - c.x, q.y + reach * vy / d - c.y};
}

// The contact test on a copy of the step: the corrected copy on contact,
// nothing (the copy and its end-point push-outs dropped) without.
bool touchesBox(const std::shared_ptr<CCharacter>& mover, const std::shared_ptr<CCharacter>& other, Step& step)
{
    Step copy = step;
    if (!g_charMgr->checkHitContact(copy.x, copy.y, nullptr, mover, other))
        return false;
    step = copy;
    return true;
}

} // namespace

bool probeSolid(const CMap& map, const CCharacter& c, Step step)
{
    const f32 l = length(step.x, step.y);
    if (l > 0.0f)
        step = {step.x + step.x / l * c.hitRadius, step.y + step.y / l * c.hitRadius};
    return map.isHit(c.x + step.x, c.y + step.y);
}

Step slideAlongWalls(CMap& map, const CCharacter& c, Step step)
{
    const ForgetHitWall forget{map};
    f32 r = c.hitRadius;
    if (c.liftType == kLiftHold)
        if (const std::shared_ptr<CCharacter> carried = c.getLifted())
            r += carried->hitRadius;
    const i32 kind = c.throwed;
    HitResult hit;
    if (map.checkHitLine(c.x, c.y, c.x + step.x, c.y + step.y, r, kind, hit)) {
        // Along the wall; running into a second one there stops the step.
        step = slide(hit);
        HitResult second;
        if (map.checkHitLine(c.x, c.y, c.x + step.x, c.y + step.y, r, kind, second))
            return {0.0f, 0.0f};
    }
    HitResult corner;
    if (map.isHitLineEnds(c.x, c.y, c.x + step.x, c.y + step.y, r, kind, corner))
        return slide(corner);
    return step;
}

Step slideThrown(CMap& map, const CCharacter& c, Step step, f32 radius)
{
    const ForgetHitWall forget{map};
    const f32 r = radius > 0.0f ? radius : c.hitRadius;
    HitResult hit;
    if (!map.checkHitLine(c.x, c.y, c.x + step.x, c.y + step.y, r, kThrownPassKind, hit))
        return step;
    step = slide(hit);
    HitResult second;
    if (map.checkHitLine(c.x, c.y, c.x + step.x, c.y + step.y, r, kThrownPassKind, second))
        return slide(second);
    return step;
}

Step slideAlongGimmicks(const std::shared_ptr<CCharacter>& c, Step step)
{
    if (!g_charMgr || !c)
        return step;
    walkByKey(g_charMgr->characters[VW_CHARACTER_TYPE_GIMMICK], [&](const std::shared_ptr<CCharacter>& g) {
        if (g == c)
            return true;
        return !g_charMgr->checkHitContact(step.x, step.y, nullptr, c, g);
    });
    return step;
}

Step keepOutOfCharacters(const std::shared_ptr<CCharacter>& c, Step step)
{
    if (!g_charMgr || !c)
        return step;
    const f32 r = c->hitRadius;
    const std::shared_ptr<CCharacter> carried = c->getLifted();
    const bool passesPlayers = c->type == VW_CHARACTER_TYPE_ITEM || listed(kFollowers, c->resourceId) ||
                               listed(kPassingPlayers, c->resourceId);
    if (!passesPlayers)
        walkByKey(g_charMgr->characters[VW_CHARACTER_TYPE_PLAYER], [&](const std::shared_ptr<CCharacter>& p) {
            if (p != c && !p->hidden && p->visible && p->hitRadius != 0.0f && p->getLifted() != c)
                step = pushOutOf(*c, r, *p, step);
            return true;
        });
    walkByKey(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY], [&](const std::shared_ptr<CCharacter>& e) {
        if (e != c && !e->hidden && e->visible && e->hitRadius != 0.0f && !touchesBox(c, e, step))
            step = pushOutOf(*c, r, *e, step);
        return true;
    });
    const bool mainPlayer = g_charMgr->getMainPlayer().lock() == c;
    walkByKey(g_charMgr->characters[VW_CHARACTER_TYPE_GIMMICK], [&](const std::shared_ptr<CCharacter>& g) {
        if (g == c || (mainPlayer && (g == carried || listed(kFollowers, g->resourceId))))
            return true;
        if (!touchesBox(c, g, step) && g->hitRadius != 0.0f)
            step = pushOutOf(*c, r, *g, step);
        return true;
    });
    return step;
}

} // namespace characterhits
