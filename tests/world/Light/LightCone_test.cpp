// The hand light's cone over a real area map: which rays lie in the cone,
// where rays end in the open, at a blocking quarter and at the screen's edge,
// cells off the grid, origins that cannot be made whole, and no map at all.
#include "world/Map/AreaFixture.h"

#include "framework/Screen/LightConeParams.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Light/LightCone.h"
#include "world/Light/LightConeTables.h"
#include "world/Map/CMapHolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

using areatest::AreaTest;

namespace {

constexpr u32 kBlack = 0xFF000000u;

struct Vertex {
    f32 x, y, z;
    u32 colour;
    bool operator==(const Vertex& o) const
    {
        return std::memcmp(this, &o, sizeof *this) == 0;
    }
};

struct Strips {
    std::vector<Vertex> edge, occlusion;
};

class LightCone : public AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        g_mapHolder = new CMapHolder();
    }
    void TearDown() override
    {
        delete g_mapHolder;
        g_mapHolder = nullptr;
        map.reset();
        AreaTest::TearDown();
    }
    // 4 x 3 blocks; the cells listed block light in every quarter (or in
    // the one quarter given), in block (0, 0) or (1, 0).
    struct Blocker {
        i32 block, cell, quarter; // quarter -1: all four
    };
    void loadMap(const std::vector<Blocker>& blockers)
    {
        tools::AreaDescription a;
        a.width = 4;
        a.height = 3;
        a.blocks.resize(12);
        for (auto& b : a.blocks)
            b.image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
        for (const Blocker& b : blockers)
            for (int q = 0; q < 4; ++q)
                if (b.quarter < 0 || b.quarter == q)
                    a.blocks[size_t(b.block)].cells[size_t(b.cell)].light[q] = 1;
        writeArea("cone.vlwk", a);
        map = std::shared_ptr<CMap>(open("cone.vlwk").release());
        framesUntil(*map, kMapRunning);
        for (i32 y = 0; y < 3; ++y)
            for (i32 x = 0; x < 4; ++x)
                map->loadBlock(x, y);
        for (int i = 0; i < 80 && !map->loadRequests.empty(); ++i)
            frame(*map);
        ASSERT_TRUE(map->loadRequests.empty());
        g_mapHolder->currentMap = map;
    }
    static LightConeParams request(i32 angle, f32 x, f32 y, i32 rays = 60)
    {
        LightConeParams p;
        p.maxSteps = 512;
        p.edgeSteps = 10;
        p.angle = angle;
        p.rayCount = rays;
        p.originX = x;
        p.originY = y;
        p.z = 0.1f;
        return p;
    }
    // Both blocks as the drawer makes them: zeroed over (n + 5) x 32 bytes.
    static Strips build(const LightConeParams& p)
    {
        const size_t n = size_t(p.rayCount);
        std::vector<Vertex> blocks[2] = {std::vector<Vertex>(2 * n + 10), std::vector<Vertex>(2 * n + 10)};
        for (auto& b : blocks)
            std::memset(b.data(), 0, b.size() * sizeof(Vertex));
        buildLightCone(p, blocks[0].data(), blocks[1].data());
        return {blocks[0], blocks[1]};
    }
    static Vertex at(f32 x, f32 y, u32 colour = kBlack) { return {x, y, 0.1f, colour}; }
    static i32 rayAngle(i32 i, i32 n) { return (360 - (i * 360) / n) % 360; }
    static f32 dx(i32 theta) { return lightConeTables().sine[theta]; }
    static f32 dy(i32 theta) { return -lightConeTables().cosine[theta]; }

    std::shared_ptr<CMap> map;
};

TEST_F(LightCone, RaysOutsideTheConeGiveTheOriginAndRaysInsideEndAtTheScreenEdge)
{
    loadMap({});
    struct Case {
        i32 angle;
        std::vector<i32> inside; // ray angles in the cone
    };
    const Case cases[] = {
        {0, {210, 204, 198, 192, 186, 180, 174, 168, 162, 156, 150}},
        {200, {0, 54, 48, 42, 36, 30, 24, 18, 12, 6, 354, 348}},
        {-160, {0, 54, 48, 42, 36, 30, 24, 18, 12, 6, 354, 348}}, // the same light turned back a full circle
        {-520, {0, 54, 48, 42, 36, 30, 24, 18, 12, 6, 354, 348}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const Strips s = build(request(c.angle, 500, 300));
        std::vector<i32> inside;
        for (i32 i = 0; i < 60; ++i) {
            const Vertex& a = s.edge[size_t(2 * i)];
            ASSERT_EQ(a, s.edge[size_t(2 * i + 1)]) << i;
            ASSERT_EQ(a, s.occlusion[size_t(2 * i)]) << i;
            ASSERT_EQ(a, s.occlusion[size_t(2 * i + 1)]) << i;
            if (!(a == at(500, 300)))
                inside.push_back(rayAngle(i, 60));
        }
        std::sort(inside.begin(), inside.end());
        std::vector<i32> want = c.inside;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(inside, want);
        // Exactly 2n vertices: the two after them are as the caller left them.
        for (const auto* strip : {&s.edge, &s.occlusion})
            for (size_t k = 120; k < strip->size(); ++k)
                EXPECT_EQ((*strip)[k], (Vertex{0, 0, 0, 0})) << k;
    }
    // Straight down from y 300: the first whole y past 594 ends the ray.
    const Strips s = build(request(0, 500, 300));
    EXPECT_EQ(s.edge[60], at(500, 595)); // ray 30 is 180 degrees
}

TEST_F(LightCone, ABlockedRayGetsItsBandAndAnOcclusionToTheScreenEdge)
{
    // Block (1, 0), cell (1, 2): x 320 to 384, y 128 to 192, every quarter.
    loadMap({{1, 1 * 4 + 2, -1}});
    // Pointing right (270): ray angle 90 lies in the cone 55 to 125.
    LightConeParams r = request(270, 200, 160);
    const Strips s = build(r);
    const i32 i = 45; // 360 - 45 * 6 = 90
    ASSERT_EQ(rayAngle(i, 60), 90);
    const f32 ddx = dx(90), ddy = dy(90);
    // The march stops at the first whole x of 320: step t with 200 + t dx >= 320.
    i32 t = 1;
    f32 x = 200 + ddx, y = 160 + ddy;
    while (i32(x) < 320) {
        x += ddx;
        y += ddy;
        ++t;
    }
    EXPECT_EQ(s.edge[size_t(2 * i)], at(x, y, 0));
    const Vertex q = at(200 + f32(t + 10) * ddx, 160 + f32(t + 10) * ddy);
    EXPECT_EQ(s.edge[size_t(2 * i + 1)], q);
    EXPECT_EQ(s.occlusion[size_t(2 * i)], q);
    i32 k = 1;
    while (k < 960 && i32(q.x + f32(k) * ddx) <= 1010)
        ++k;
    EXPECT_EQ(s.occlusion[size_t(2 * i + 1)], at(q.x + f32(k) * ddx, q.y + f32(k) * ddy));

    // Starting in the blocking cell, scrolled far from it: the hit lies off the
    // screen and the far point is one step on.
    LightConeParams inside = request(270, 330, 160);
    inside.viewOffsetX = 1000;
    const Strips off = build(inside);
    const Vertex near = at(330 + 11 * ddx, 160 + 11 * ddy);
    EXPECT_EQ(off.edge[size_t(2 * i)], at(330 + ddx, 160 + ddy, 0));
    EXPECT_EQ(off.occlusion[size_t(2 * i)], near);
    EXPECT_EQ(off.occlusion[size_t(2 * i + 1)], at(near.x + ddx, near.y + ddy));
}

TEST_F(LightCone, ARayStartingInABlockingQuarterStopsAtItsFirstPoint)
{
    // Cell (1, 1) of block (0, 0) (x and y 64 to 128) blocks in its top quarter only.
    loadMap({{0, 1 * 4 + 1, 0}});
    const Strips s = build(request(0, 96, 70)); // down: ray 30 at 180 degrees
    const f32 ddx = dx(180), ddy = dy(180);
    EXPECT_EQ(s.edge[60], at(96 + ddx, 70 + ddy, 0));
    EXPECT_EQ(s.edge[61], at(96 + 11 * ddx, 70 + 11 * ddy));
    // Its left quarter does not block: a ray to the right from there runs on.
    const Strips side = build(request(270, 70, 96));
    EXPECT_EQ(side.edge[90].colour, kBlack);
    EXPECT_EQ(side.edge[90], side.edge[91]);
}

TEST_F(LightCone, CellsBeforeTheOriginOfTheGridNeverBlock)
{
    // Cell (0, 0) blocks everywhere; a ray from x -40 to the right meets it
    // only at x 0 (-1 >> 6 is column -1, not column 0).
    loadMap({{0, 0, -1}});
    const Strips s = build(request(270, -40, 32));
    EXPECT_EQ(s.edge[90].colour, 0u);
    EXPECT_EQ(i32(s.edge[90].x), 0);
}

TEST_F(LightCone, OriginsThatCannotBeMadeWholeEndTheirRays)
{
    loadMap({{0, 0, -1}});
    constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
    for (const f32 x : {kNaN, 3.0e9f, -3.0e9f, std::numeric_limits<f32>::infinity()}) {
        SCOPED_TRACE(x);
        const Strips s = build(request(0, x, 100));
        const Vertex ray = s.edge[60];
        EXPECT_EQ(ray.colour, kBlack);
        EXPECT_EQ(ray, s.edge[61]);
        EXPECT_EQ(ray, s.occlusion[60]);
    }
}

TEST_F(LightCone, WithoutAMapBothBlocksStayAsTheCallerClearedThem)
{
    const Strips s = build(request(0, 500, 300));
    for (const Vertex& v : s.edge)
        EXPECT_EQ(v, (Vertex{0, 0, 0, 0}));
    for (const Vertex& v : s.occlusion)
        EXPECT_EQ(v, (Vertex{0, 0, 0, 0}));
}

TEST_F(LightCone, TheScreenViewReachesTheBuilderWhileTheCharacterManagerLives)
{
    auto* mgr = new CCharacterMgr();
    EXPECT_EQ(g_buildLightCone, &buildLightCone);
    delete mgr;
    EXPECT_EQ(g_buildLightCone, nullptr);
}

} // namespace
