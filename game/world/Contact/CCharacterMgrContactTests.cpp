// What the regions of the characters' current frames touch: an enemy's
// attack area and the player, a gimmick inside a containment area, a mover
// running into a gimmick's solid area and the slide along it.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "world/Contact/RegionWalk.h"

#include <cmath>

namespace {

f32 orient(ContactPoint a, ContactPoint b, ContactPoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Touching counts as crossing.
bool crosses(ContactPoint a, ContactPoint b, ContactPoint e0, ContactPoint e1)
{
    return orient(e0, e1, a) * orient(e0, e1, b) <= 0 && orient(a, b, e0) * orient(a, b, e1) <= 0;
}

ContactPoint corner(const PixieRegionNode& node, const CCharacter& at, int i)
{
    return {at.x + node.corners[2 * i], at.y + node.corners[2 * i + 1]};
}

struct Vec {
    f32 x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(f32 k, Vec a) { return {k * a.x, k * a.y}; }
f32 dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
f32 length(Vec a) { return std::sqrt(dot(a, a)); }

} // namespace

bool CCharacterMgr::isCharacterInTriangle(CharacterType type, ContactPoint v0, ContactPoint v1, ContactPoint v2,
    const CharacterRef& excluded) const
{
    if (!validType(type))
        return false;
    if ((v0.x - v2.x) * (v0.y - v1.y) == (v0.y - v2.y) * (v0.x - v1.x))
        return false;
    const ContactPoint centre{(v0.x + v1.x + v2.x) / 3.0f, (v0.y + v1.y + v2.y) / 3.0f};
    for (const auto& [id, c] : characters[size_t(type)]) {
        if (excluded && (c == excluded || c->resourceId == excluded->resourceId))
            continue;
        // A position that is not a number lies in no triangle (it would
        // cross no edge, which reads as inside).
        if (!std::isfinite(c->x) || !std::isfinite(c->y))
            continue;
        const ContactPoint p{c->x, c->y};
        if (!crosses(centre, p, v0, v1) && !crosses(centre, p, v1, v2) && !crosses(centre, p, v2, v0))
            return true;
    }
    return false;
}

bool CCharacterMgr::quadHolds(CharacterType type, const PixieRegionNode& quad, const CharacterRef& owner) const
{
    const ContactPoint p0 = corner(quad, *owner, 0), p1 = corner(quad, *owner, 1), p2 = corner(quad, *owner, 2),
                       p3 = corner(quad, *owner, 3);
    return isCharacterInTriangle(type, p0, p1, p2, owner) || isCharacterInTriangle(type, p1, p2, p3, owner);
}

bool CCharacterMgr::isHitContactRange(const CharacterRef& enemy)
{
    const CharacterRef player = mainPlayer.lock();
    if (!enemy || !player)
        return false;
    if (player->refugeLevel == 2)
        return false;
    const i32 pattern = enemy->reactionGarbagePattern;
    if (player->refugeLevel == 3 && (pattern == 0 || pattern == 2 || pattern == 3))
        return false;
    if (!enemy->pixie)
        return false;
    return region::any(*enemy->pixie, [&](const PixieRegionNode& node) {
        if (node.regionIndex != region::kContact)
            return false;
        if (node.regionKind == region::kQuad)
            return quadHolds(VW_CHARACTER_TYPE_PLAYER, node, enemy);
        if (node.regionKind != region::kCircle)
            return false;
        const f32 cx = enemy->x + f32(i32(node.corners[0]));
        const f32 cy = enemy->y + f32(i32(node.corners[1]));
        const f32 radius = f32(i32(node.corners[2]) / 2) + player->hitRadius;
        const f32 dx = player->x - cx, dy = player->y - cy;
        if (!(std::sqrt(dx * dx + dy * dy) < radius))
            return false;
        player->state = VW_CHARACTER_STATE_DEATH;
        return true;
    });
}

bool CCharacterMgr::checkContainToGimmick(const CharacterRef& c) const
{
    if (!c || !c->pixie)
        return false;
    bool held = false;
    region::any(*c->pixie, [&](const PixieRegionNode& node) {
        if (node.regionKind != region::kQuad || node.regionIndex != region::kContainment)
            return false;
        held = quadHolds(VW_CHARACTER_TYPE_GIMMICK, node, c);
        return true; // the first such area decides
    });
    return held;
}

bool CCharacterMgr::checkHitContact(f32& dx, f32& dy, HitResult* result, const CharacterRef& mover,
    const CharacterRef& gimmick)
{
    if (!mover || !gimmick || !gimmick->pixie)
        return false;
    const PixieRegionNode* solid = nullptr;
    region::any(*gimmick->pixie, [&](const PixieRegionNode& node) {
        if (node.regionKind != region::kQuad || node.regionIndex != region::kSolid)
            return false;
        solid = &node;
        return true;
    });
    if (!solid)
        return false;
    ContactPoint p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = {solid->corners[2 * i], solid->corners[2 * i + 1]};
    // The quad's edges: top p0-p1, right p1-p3, bottom p3-p2, left p2-p0.
    const int edges[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    ContactPoint a, b;
    if (p[0].x == p[2].x && p[0].y == p[1].y) {
        // Which edge of the gimmick the mover meets.
        const i32 edge = classifyContactEdge(dx, dy, gimmick, mover, p, false);
        if (edge < 1 || edge > 4)
            return false;
        a = p[edges[edge - 1][0]];
        b = p[edges[edge - 1][1]];
    } else {
        // Leftmost, topmost, bottommost, rightmost; ties go to p1 over p0
        // and to the earlier corner over p2 and p3.
        const int order[4] = {1, 0, 2, 3};
        int left = 1, top = 1, bottom = 1, right = 1;
        for (int i : order) {
            if (p[i].x < p[left].x)
                left = i;
            if (p[i].y < p[top].y)
                top = i;
            if (p[i].y > p[bottom].y)
                bottom = i;
            if (p[i].x > p[right].x)
                right = i;
        }
        const ContactPoint turned[4] = {p[left], p[top], p[bottom], p[right]};
        const i32 edge = classifyContactEdge(dx, dy, gimmick, mover, turned, true);
        if (edge < 1 || edge > 4)
            return false;
        if (gimmick->resourceId >= 45060 && gimmick->resourceId <= 45150) {
            // Their animation names the quad's own side.
            a = p[edges[edge - 1][0]];
            b = p[edges[edge - 1][1]];
        } else {
            const int sides[4][2] = {{top, left}, {top, right}, {right, bottom}, {bottom, left}};
            a = p[sides[edge - 1][0]];
            b = p[sides[edge - 1][1]];
        }
    }
    a = {gimmick->x + a.x, gimmick->y + a.y};
    b = {gimmick->x + b.x, gimmick->y + b.y};
    // The edge swept by the mover's radius.
    if (sweepContactEdge(dx, dy, a.x, a.y, b.x, b.y, mover->hitRadius, result, mover))
        return true;
    pushOutFromEdgeEnds(dx, dy, a, b, mover->hitRadius, mover);
    return false;
}

bool CCharacterMgr::sweepContactEdge(f32& dx, f32& dy, f32 x1, f32 y1, f32 x2, f32 y2, f32 radius,
    HitResult* result, const CharacterRef& mover)
{
    if (!mover)
        return false;
    const Vec A{x1, y1}, B{x2, y2}, v{dx, dy};
    const Vec n0{mover->x + dx, mover->y + dy};
    const Vec e = B - A;
    const f32 L = length(n0 - A);
    const f32 edgeLength = length(e);
    // Without a length on either side there is no direction to sweep along.
    if (!(L > 0) || !(edgeLength > 0))
        return false;
    const Vec u = (1.0f / L) * (n0 - A);
    // The mover must come towards the edge.
    if (!(dot(n0 - B, e) * dot(e, u) <= 0))
        return false;
    // The foot of the centre on the edge's line.
    const Vec eh = (1.0f / edgeLength) * e;
    const Vec F = A + (L * dot(eh, u)) * eh;
    const Vec fn = F - n0;
    if (!(dot(fn, fn) <= radius * radius))
        return false;
    // Moves nearly along the edge do not count.
    const f32 s = v.y * e.x - v.x * e.y;
    if (!(std::fabs(s) >= 1.0f))
        return false;
    // The point one radius out from the edge, on the mover's side.
    const Vec n = s >= 0 ? Vec{eh.y, -eh.x} : Vec{-eh.y, eh.x};
    const Vec Q = F + radius * n;
    if (result) {
        result->normalX = n.x;
        result->normalY = n.y;
        result->contactX = F.x;
        result->contactY = F.y;
    }
    // The way from the mover to that point.
    const Vec w = Q - Vec{mover->x, mover->y};
    const f32 wl = length(w);
    if (wl == 0) {
        dx = 0;
        dy = 0;
        if (result) {
            result->slideX = 0;
            result->slideY = 0;
        }
    } else {
        const f32 k = std::fmin(wl, length(v)) / wl;
        dx = w.x * k;
        dy = w.y * k;
    }
    if (result)
        result->hit = 1;
    return true;
}
