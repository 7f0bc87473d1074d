// The contact geometry that the gimmick contact, the sight and the item
// reactions share: which edge of a gimmick's box a mover runs into, the bend
// of a step round the ends of an edge, and the facing a mirrored drawing shows.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "Pixie/PixieRecords.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr i32 kTurnedGimmickFirst = 45060;
constexpr i32 kTurnedGimmickLast = 45060 + 90;

// The step's numeric-keypad direction; 0 for no movement (and for a step
// that is not a number).
i32 movementCode(f32 dx, f32 dy)
{
    if (dx < 0 && dy > 0)
        return 1;
    if (dx == 0 && dy > 0)
        return 2;
    if (dx > 0 && dy > 0)
        return 3;
    if (dx < 0 && dy == 0)
        return 4;
    if (dx > 0 && dy == 0)
        return 6;
    if (dx < 0 && dy < 0)
        return 7;
    if (dx == 0 && dy < 0)
        return 8;
    if (dx > 0 && dy < 0)
        return 9;
    return 0;
}

i32 currentAnimationNumber(const CCharacter& c)
{
    return c.pixie && c.pixie->animation ? i32(c.pixie->animation->number) : 0;
}

i32 axisAlignedEdge(i32 m, f32 bx, f32 by, f32 gx, f32 gy, const ContactPoint c[4])
{
    const f32 top = gy + c[0].y, bottom = gy + c[2].y, left = gx + c[0].x, right = gx + c[1].x;
    const bool between = top < by && by < bottom;
    switch (m) {
    case 0:
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    case 6:
        return 4;
    case 1:
    case 3: {
        const f32 side = m == 1 ? right : left;
        if (bx > side && between)
            return 2;
        if (by < top)
            return 1;
        return by > bottom ? 0 : 4;
    }
    case 7:
    case 9: {
        const f32 side = m == 7 ? right : left;
        if (bx > side && between)
            return 2;
        if (by < top)
            return 0;
        return by > bottom ? 3 : 4;
    }
    default:
        return 0;
    }
}

// Gimmicks whose turned box is known by animation: the edge by movement,
// by whether the animation's group is 2 and whether its pose is one of the set.
i32 animatedTurnedEdge(i32 m, i32 animation)
{
    const i32 group = animation / 10, pose = animation % 10;
    const bool set = pose == 1 || pose == 2 || pose == 4 || pose == 9;
    // Columns: group not 2 set, not 2 not set, 2 set, 2 not set.
    static constexpr i32 kTable[10][4] = {
        {1, 1, 1, 1}, // 0
        {1, 2, 2, 1}, // 1
        {1, 1, 1, 1}, // 2
        {4, 1, 1, 4}, // 3
        {1, 3, 1, 1}, // 4
        {0, 0, 0, 0}, // 5: never a movement code
        {3, 1, 3, 1}, // 6
        {2, 3, 3, 2}, // 7
        {3, 3, 3, 1}, // 8
        {3, 4, 4, 3}, // 9
    };
    return kTable[m][(group == 2 ? 2 : 0) + (set ? 0 : 1)];
}

i32 turnedEdge(i32 m, f32 bx, f32 by, f32 gx, f32 gy, const ContactPoint c[4])
{
    switch (m) {
    case 4:
        return by >= gy + c[3].y ? 3 : 2;
    case 8:
        return bx < gx + c[2].x ? 4 : 3;
    case 6:
        return by >= gy + c[0].y ? 4 : 1;
    case 2:
        return bx >= gx + c[1].x ? 2 : 1;
    case 1:
        return 2;
    case 7:
        return 3;
    case 9:
        return 4;
    default:
        return 1;
    }
}

} // namespace

i32 CCharacterMgr::classifyContactEdge(f32 dx, f32 dy, const CharacterRef& gimmick, const CharacterRef& mover,
    const ContactPoint corners[4], bool turned)
{
    if (!gimmick || !mover)
        return 0;
    const i32 m = movementCode(dx, dy);
    if (!turned)
        return axisAlignedEdge(m, mover->x, mover->y, gimmick->x, gimmick->y, corners);
    if (gimmick->resourceId >= kTurnedGimmickFirst && gimmick->resourceId <= kTurnedGimmickLast)
        return animatedTurnedEdge(m, currentAnimationNumber(*gimmick));
    return turnedEdge(m, mover->x, mover->y, gimmick->x, gimmick->y, corners);
}

void CCharacterMgr::pushOutFromEdgeEnds(f32& dx, f32& dy, ContactPoint p0, ContactPoint p1, f32 r,
    const CharacterRef& mover)
{
    if (!mover)
        return;
    const f32 bx = mover->x, by = mover->y;
    const f32 nx = bx + dx, ny = by + dy;
    // The two ends of the edge, seen from the centre.
    f32 s0x = nx - p0.x, s0y = ny - p0.y;
    f32 s1x = nx - p1.x, s1y = ny - p1.y;
    const f32 d0 = std::sqrt(s0x * s0x + s0y * s0y);
    const f32 d1 = std::sqrt(s1x * s1x + s1y * s1y);
    if (d0 > 0) {
        s0x /= d0;
        s0y /= d0;
    }
    if (d1 > 0) {
        s1x /= d1;
        s1y /= d1;
    }
    // The touching point: an end within the radius, else the nearest point of the edge.
    f32 tx, ty;
    if (d0 < r) {
        tx = p0.x + s0x * r;
        ty = p0.y + s0y * r;
    } else if (d1 < r) {
        tx = p1.x + s1x * r;
        ty = p1.y + s1y * r;
    } else {
        return;
    }
    // The push out runs from that point through the centre.
    const f32 wx = tx - bx, wy = ty - by;
    const f32 len = std::sqrt(wx * wx + wy * wy);
    if (len <= 0) {
        dx = 0;
        dy = 0;
        return;
    }
    const f32 k = std::min(len, std::sqrt(dx * dx + dy * dy));
    if (dx != 0)
        dx = k * wx / len;
    if (dy != 0)
        dy = k * wy / len;
}

i32 CCharacterMgr::getVisualDirection(const CharacterRef& character)
{
    if (!character)
        return 0;
    i32 d = character->direction;
    if (character->scaleX < 0) {
        switch (d) {
        case 9: d = 7; break;
        case 7: d = 9; break;
        case 6: d = 4; break;
        case 4: d = 6; break;
        case 1: d = 3; break;
        case 3: d = 1; break;
        default: break;
        }
    }
    if (character->scaleY < 0) {
        switch (d) {
        case 7: d = 1; break;
        case 1: d = 7; break;
        case 8: d = 2; break;
        case 2: d = 8; break;
        case 3: d = 9; break;
        case 9: d = 3; break;
        default: break;
        }
    }
    return d;
}
