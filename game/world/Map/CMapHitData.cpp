// Hit data: the floor's hit cells (solid ground, surface sounds, light) and
// the walls of each block (sliding, thrown objects, routes, sight).
#include "world/Map/CMap.h"

#include "framework/GameData/CGameData.h"
#include "world/Map/MapBlock.h"
#include "world/Map/MapBlockCoordinate.h"
#include "world/Map/MapHitCell.h"
#include "world/Map/MapWallIndexEntry.h"
#include "world/Map/MapWallSegment.h"

#include <cmath>

namespace {

constexpr u32 kNoFlag = 0xFFFFFFFFu;
constexpr u32 kLastFlag = 44999;
constexpr i32 kSightLayer = 3;
constexpr i32 kEveryMoverLayer = 1;
constexpr f32 kEpsilon = 1.1920929e-07f;

u8 flagByte(u32 flag)
{
    return g_gameData && g_gameData->flags ? g_gameData->flags->get(i32(flag)) : 0;
}

// A class below 3 meets walls of every mover and of its own layer; a higher
// one only walls of every mover.
bool appliesTo(const MapWallSegment& s, i32 moverClass)
{
    if (moverClass >= 3)
        return s.layer() == kEveryMoverLayer;
    return s.layer() == kEveryMoverLayer || s.layer() == moverClass;
}

struct Vec {
    f32 x, y;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator*(Vec a, f32 k) { return {a.x * k, a.y * k}; }
f32 dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
f32 length(Vec a) { return std::sqrt(dot(a, a)); }

// The movement left after the contact: towards q, no longer than the move.
Vec slideTowards(Vec q, Vec p1, f32 moveLength)
{
    const Vec v = q - p1;
    const f32 l = length(v);
    if (!(l > 0.0f))
        return {0.0f, 0.0f};
    return v * (std::fmin(l, moveLength) / l);
}

// Every end of a tested line must lie on the map's number range.
bool onMap(f32 x1, f32 y1, f32 x2, f32 y2)
{
    i64 w = 0;
    return mapcoord::whole(x1, w) && mapcoord::whole(y1, w) && mapcoord::whole(x2, w) && mapcoord::whole(y2, w);
}

i32 sign(f32 v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

Vec start(const MapWallSegment& s) { return {f32(s.x1()), f32(s.y1())}; }
Vec end(const MapWallSegment& s) { return {f32(s.x2()), f32(s.y2())}; }

// One wall against a mover of radius r going from p1 to p2.
bool segmentHit(const MapWallSegment& s, Vec p1, Vec p2, f32 r, HitResult& result)
{
    const Vec a = start(s), b = end(s);
    const Vec e = b - a;
    const f32 el = length(e);
    const Vec eh = el > 0.0f ? e * (1.0f / el) : e;
    const Vec m = p2 - p1;
    const f32 da = dot(p2 - a, e), db = dot(p2 - b, e);
    if ((da > 0.0f && db > 0.0f) || (da < 0.0f && db < 0.0f))
        return false;
    const Vec f = a + eh * dot(p2 - a, eh);
    const f32 minX = std::fmin(p1.x, p2.x), maxX = std::fmax(p1.x, p2.x);
    const f32 minY = std::fmin(p1.y, p2.y), maxY = std::fmax(p1.y, p2.y);
    const bool inY = f.y >= minY && f.y <= maxY;
    const bool inX = f.x >= minX && f.x <= maxX;
    const bool inside = p1.x == p2.x ? inY : p1.y == p2.y ? inX : inX && inY;
    if (!inside && length(p2 - f) > r)
        return false;
    const f32 c = m.y * e.x - m.x * e.y;
    if (std::fabs(c) < 1.0f || dot(f - p1, m) < 0.0f)
        return false;
    Vec n;
    if (c >= 0.0f) {
        if (s.side() == 1)
            return false;
        n = {eh.y, -eh.x};
    } else {
        if (s.side() == 0)
            return false;
        n = {-eh.y, eh.x};
    }
    result.normalX = n.x;
    result.normalY = n.y;
    result.contactX = f.x;
    result.contactY = f.y;
    const Vec slide = slideTowards(f + n * r, p1, length(m));
    result.slideX = slide.x;
    result.slideY = slide.y;
    result.hit = 1;
    return true;
}

} // namespace

bool CMap::segmentActive(const MapWallSegment& s) const
{
    for (u32 i = 0; i < MapWallSegment::kFlagCount; ++i) {
        const u32 f = s.requiredFlag(i);
        if (f != kNoFlag && (f > kLastFlag || flagByte(f) == 0))
            return false;
    }
    for (u32 i = 0; i < MapWallSegment::kFlagCount; ++i) {
        const u32 f = s.blockingFlag(i);
        if (f != kNoFlag && f <= kLastFlag && flagByte(f) == 1)
            return false;
    }
    return true;
}

bool CMap::wallsAt(f32 x, f32 y, const MapWallSegment*& first, u32& count) const
{
    first = nullptr;
    count = 0;
    i64 ix = 0, iy = 0;
    if (!wallIndex || !wallSegments || !mapcoord::whole(x, ix) || !mapcoord::whole(y, iy))
        return false;
    // Row x W + column must name a block; the column alone is not bounded.
    const i64 key = (iy / 256) * i64(header.width) + ix / 256;
    if (key < 0 || u64(key) >= u64(header.width) * header.height)
        return false;
    first = wallSegments + wallIndex[key].first();
    count = wallIndex[key].count();
    return true;
}

const MapHitCell* CMap::cellAt(f32 x, f32 y, i32& dx, i32& dy) const
{
    i64 ix = 0, iy = 0;
    if (loadState != kMapRunning || !mapcoord::whole(x, ix) || !mapcoord::whole(y, iy) || x < 0.0f || y < 0.0f)
        return nullptr;
    if (!inGrid(ix / 256, iy / 256))
        return nullptr;
    const MapBlock* block = residentBlock(i32(ix / 256), i32(iy / 256));
    if (!block || !block->data || block->state != MapBlock::kReady)
        return nullptr;
    dx = i32(ix % 64) - 32;
    dy = i32(iy % 64) - 32;
    const i64 cell = (iy / 64) % 4 + ((ix / 64) % 4) * 4;
    return reinterpret_cast<const MapHitCell*>(block->data + MapBlock::kCellsOffset) + cell;
}

namespace {

MapHitCell::Part triangleOf(i32 dx, i32 dy)
{
    if (std::abs(dx) < std::abs(dy))
        return dy < 0 ? MapHitCell::kTop : MapHitCell::kBottom;
    return dx < 0 ? MapHitCell::kLeft : MapHitCell::kRight;
}

} // namespace

bool CMap::isHit(f32 x, f32 y) const
{
    i32 dx = 0, dy = 0;
    const MapHitCell* cell = cellAt(x, y, dx, dy);
    if (!cell)
        return false;
    const u32 flags = cell->flags();
    if (!(flags & MapHitCell::kSplit))
        return (flags & MapHitCell::kSolid) != 0;
    return (flags & (MapHitCell::kSolidTop << triangleOf(dx, dy))) != 0;
}

i32 CMap::getSurfaceType(f32 x, f32 y) const
{
    i32 dx = 0, dy = 0;
    const MapHitCell* cell = cellAt(x, y, dx, dy);
    if (!cell)
        return 0;
    if (!(cell->flags() & MapHitCell::kSplit))
        return cell->surface(MapHitCell::kTop);
    return cell->surface(triangleOf(dx, dy));
}

bool CMap::checkHitLine(f32 x1, f32 y1, f32 x2, f32 y2, f32 radius, i32 moverClass, HitResult& result)
{
    if (loadState != kMapRunning) {
        result.hit = 0;
        return false;
    }
    if (x1 == x2 && y1 == y2) {
        result.slideX = result.slideY = 0.0f;
        result.hit = 0;
        return false;
    }
    const MapWallSegment* walls = nullptr;
    u32 count = 0;
    if (onMap(x1, y1, x2, y2))
        wallsAt(x2, y2, walls, count);
    for (u32 i = 0; i < count; ++i) {
        const MapWallSegment& s = walls[i];
        if (!appliesTo(s, moverClass) || !segmentActive(s) || (moverClass < 3 && &s == lastHitSegment))
            continue;
        if (segmentHit(s, {x1, y1}, {x2, y2}, radius, result)) {
            if (moverClass < 3)
                lastHitSegment = &s;
            return true;
        }
    }
    result.hit = 0;
    if (moverClass < 3)
        lastHitSegment = nullptr;
    return false;
}

bool CMap::isHitLineEnds(f32 x1, f32 y1, f32 x2, f32 y2, f32 radius, i32 moverClass, HitResult& result) const
{
    if (!onMap(x1, y1, x2, y2))
        return false;
    const Vec p1{x1, y1}, p2{x2, y2};
    const f32 moveLength = length(p2 - p1);
    for (const Vec at : {p1, p2}) {
        const MapWallSegment* walls = nullptr;
        u32 count = 0;
        wallsAt(at.x, at.y, walls, count);
        for (u32 i = 0; i < count; ++i) {
            const MapWallSegment& s = walls[i];
            if (!appliesTo(s, moverClass) || !segmentActive(s))
                continue;
            Vec c;
            if (length(p2 - start(s)) < radius)
                c = start(s);
            else if (length(p2 - end(s)) < radius)
                c = end(s);
            else
                continue;
            result.contactX = c.x;
            result.contactY = c.y;
            const f32 d = length(p2 - c);
            // The end point on the wall's end has no direction to be pushed
            // out in: it stays where it touches, without a slide.
            const Vec slide = d > 0.0f ? slideTowards(c + (p2 - c) * (radius / d), p1, moveLength) : Vec{0.0f, 0.0f};
            result.slideX = slide.x;
            result.slideY = slide.y;
            result.hit = 1;
            return true;
        }
    }
    return false;
}

bool CMap::isHitLineLong(f32 x1, f32 y1, f32 x2, f32 y2) const
{
    const MapWallSegment* walls = nullptr;
    u32 count = 0;
    if (onMap(x1, y1, x2, y2))
        wallsAt(x1, y1, walls, count);
    for (u32 i = 0; i < count; ++i) {
        const MapWallSegment& s = walls[i];
        if (!segmentActive(s))
            continue;
        const Vec a = start(s), b = end(s);
        const i32 s1 = sign((y1 - a.y) * (a.x - b.x) + (a.x - x1) * (a.y - b.y));
        const i32 s2 = sign((y2 - a.y) * (a.x - b.x) + (a.x - x2) * (a.y - b.y));
        const i32 s3 = sign((x1 - a.x) * (y1 - y2) + (a.y - y1) * (x1 - x2));
        const i32 s4 = sign((x1 - b.x) * (y1 - y2) + (b.y - y1) * (x1 - x2));
        if (s1 * s2 <= 0 && s3 * s4 <= 0)
            return true;
    }
    return false;
}

bool CMap::isHitSightLine(f32 x1, f32 y1, f32 x2, f32 y2) const
{
    if (loadState != kMapRunning || (x1 == x2 && y1 == y2) || !onMap(x1, y1, x2, y2))
        return false;
    const MapWallSegment* walls = nullptr;
    u32 count = 0;
    wallsAt(x2, y2, walls, count);
    const Vec m{x2 - x1, y2 - y1};
    for (u32 i = 0; i < count; ++i) {
        const MapWallSegment& s = walls[i];
        if (s.layer() != kSightLayer || !segmentActive(s))
            continue;
        const Vec a = start(s), b = end(s);
        const Vec e = b - a;
        const f32 sa = (a.y - y1) * m.x - (a.x - x1) * m.y;
        const f32 sb = (b.y - y1) * m.x - (b.x - x1) * m.y;
        if (!(sa * sb < kEpsilon))
            continue;
        const f32 c3 = (y1 - a.y) * e.x - (x1 - a.x) * e.y;
        const f32 c4 = (y2 - a.y) * e.x - (x2 - a.x) * e.y;
        if (!(c3 * c4 < kEpsilon))
            continue;
        const f32 t = std::fabs(c3) / (std::fabs(c4) + std::fabs(c3));
        const Vec at{x1 + m.x * t, y1 + m.y * t};
        const bool inWall = at.x >= std::fmin(a.x, b.x) && at.x <= std::fmax(a.x, b.x)
            && at.y >= std::fmin(a.y, b.y) && at.y <= std::fmax(a.y, b.y);
        const bool inLine = at.x >= std::fmin(x1, x2) && at.x <= std::fmax(x1, x2) && at.y >= std::fmin(y1, y2)
            && at.y <= std::fmax(y1, y2);
        if (inWall && inLine)
            return true;
    }
    return false;
}

void CMap::buildLightGrid(i32 bx, i32 by)
{
    const MapBlock* block = residentBlock(bx, by);
    if (!block || !block->data)
        return;
    const auto* cells = reinterpret_cast<const MapHitCell*>(block->data + MapBlock::kCellsOffset);
    for (i32 cx = 0; cx < 4; ++cx)
        for (i32 cy = 0; cy < 4; ++cy) {
            const i64 column = 4 * i64(bx) + cx, row = 4 * i64(by) + cy;
            if (column >= MapLightGrid::kColumns || row >= MapLightGrid::kRows)
                return;
            const MapHitCell& c = cells[cy + 4 * cx];
            u8* out = lightGrid.cell(u32(column), u32(row));
            for (u32 p = 0; p < 4; ++p)
                out[p] = c.light(MapHitCell::Part(p)) >= 1 ? 1 : 0;
        }
}
