#include "world/Light/LightCone.h"

#include "world/Light/LightConeTables.h"
#include "world/Light/TruncateToInt.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <cstring>
#include <memory>

namespace {

constexpr u32 kOpaqueBlack = 0xFF000000u;
constexpr u32 kTransparent = 0u;
// The screen with its 50-pixel margin; a ray that leaves it is done.
constexpr i32 kLeft = -50, kRight = 1010, kTop = -50, kBottom = 594;
constexpr i32 kFarSteps = 960;
enum Quarter { kTopQuarter = 0, kLeftQuarter = 1, kRightQuarter = 2, kBottomQuarter = 3 };

struct Point {
    f32 x, y;
};

// Appends vertices in order to one strip.
struct StripWriter {
    u8* at;
    f32 z;
    void put(Point p, u32 colour)
    {
        const f32 xyz[3] = {p.x, p.y, z};
        std::memcpy(at, xyz, sizeof xyz);
        std::memcpy(at + 12, &colour, 4);
        at += 16;
    }
};

// Into 0 to 359, whatever the sign or size.
i32 reduceDegrees(i64 v)
{
    const i64 r = v % 360;
    return i32(r < 0 ? r + 360 : r);
}

// A screen point that cannot be made whole counts as off the screen.
bool onScreen(f32 x, f32 y)
{
    i32 sx = 0, sy = 0;
    return truncateToInt(x, sx) && truncateToInt(y, sy) && sx >= kLeft && sx <= kRight && sy >= kTop
        && sy <= kBottom;
}

bool blocksLight(const MapLightGrid& grid, i32 ix, i32 iy)
{
    const i32 column = ix >> 6, row = iy >> 6;
    if (column < 0 || row < 0 || u32(column) >= MapLightGrid::kColumns || u32(row) >= MapLightGrid::kRows)
        return false;
    const i32 fx = (ix & 63) - 32, fy = (iy & 63) - 32;
    const i32 ax = fx < 0 ? -fx : fx, ay = fy < 0 ? -fy : fy;
    Quarter q;
    if (ax >= ay)
        q = fx < 0 ? kLeftQuarter : kRightQuarter;
    else
        q = fy < 0 ? kTopQuarter : kBottomQuarter;
    return grid.cell(u32(column), u32(row))[q] != 0;
}

struct March {
    bool blocked;
    Point end; // the hit point, or where the ray ended
    i64 steps;
};

March marchRay(const MapLightGrid& grid, const LightConeParams& p, Point d)
{
    Point at{p.originX + d.x, p.originY + d.y};
    i64 t = 1;
    if (p.maxSteps <= 1)
        return {false, at, t};
    for (;;) {
        i32 ix = 0, iy = 0;
        if (!truncateToInt(at.x, ix) || !truncateToInt(at.y, iy))
            return {false, at, t};
        if (blocksLight(grid, ix, iy))
            return {true, at, t};
        if (!onScreen(at.x - p.viewOffsetX, at.y - p.viewOffsetY))
            return {false, at, t};
        ++t;
        at = {at.x + d.x, at.y + d.y};
        if (t >= p.maxSteps)
            return {false, at, t};
    }
}

} // namespace

void buildLightCone(const LightConeParams& p, void* edgeStrip, void* occlusionStrip)
{
    if (!g_mapHolder)
        return;
    const std::shared_ptr<CMap> map = g_mapHolder->getMap().lock();
    if (!map)
        return;
    const LightConeTables& tables = lightConeTables();
    const MapLightGrid& grid = map->lightGrid;
    // The cone: 70 degrees of ray angles (0 up, 90 right) centred on the
    // light, whose own angle counts 0 down and 90 left.
    const i32 lo = reduceDegrees(i64(p.angle) + 145);
    const i32 hi = reduceDegrees(i64(p.angle) + 215);
    StripWriter edge{static_cast<u8*>(edgeStrip), p.z};
    StripWriter occlusion{static_cast<u8*>(occlusionStrip), p.z};
    const Point origin{p.originX, p.originY};
    for (i64 i = 0; i < p.rayCount; ++i) {
        // The ray's angle, and whether it lies inside the cone.
        const i32 theta = i32((360 - (i * 360) / p.rayCount) % 360);
        const bool inCone = lo < hi ? (lo <= theta && theta <= hi) : !(theta > hi && theta < lo);
        // A ray outside the cone is dark.
        if (!inCone) {
            edge.put(origin, kOpaqueBlack);
            edge.put(origin, kOpaqueBlack);
            occlusion.put(origin, kOpaqueBlack);
            occlusion.put(origin, kOpaqueBlack);
            continue;
        }
        // A ray inside it runs until the map's walls stop it.
        const Point d{tables.sine[theta], -tables.cosine[theta]};
        const March m = marchRay(grid, p, d);
        if (!m.blocked) {
            edge.put(m.end, kOpaqueBlack);
            edge.put(m.end, kOpaqueBlack);
            occlusion.put(m.end, kOpaqueBlack);
            occlusion.put(m.end, kOpaqueBlack);
            continue;
        }
        const f32 band = f32(m.steps + i64(p.edgeSteps));
        const Point q{origin.x + band * d.x, origin.y + band * d.y};
        edge.put(m.end, kTransparent);
        edge.put(q, kOpaqueBlack);
        i32 k = 1;
        const f32 hx = m.end.x - p.viewOffsetX, hy = m.end.y - p.viewOffsetY;
        const bool hitOnScreen = hx >= f32(kLeft) && hx <= f32(kRight) && hy >= f32(kTop) && hy <= f32(kBottom);
        if (hitOnScreen) {
            k = kFarSteps;
            for (i32 s = 1; s < kFarSteps; ++s)
                if (!onScreen(q.x + f32(s) * d.x - p.viewOffsetX, q.y + f32(s) * d.y - p.viewOffsetY)) {
                    k = s;
                    break;
                }
        }
        occlusion.put(q, kOpaqueBlack);
        occlusion.put({q.x + f32(k) * d.x, q.y + f32(k) * d.y}, kOpaqueBlack);
    }
}
