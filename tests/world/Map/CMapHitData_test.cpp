// Hit data on a written block: solid ground and surfaces by cell and
// triangle, the wall tests with their rules, and the light grid.
#include "world/Map/AreaFixture.h"

#include "world/Map/MapBlock.h"
#include "world/support/AreaWalls.h"

#include <cmath>
#include <limits>

using areatest::AreaTest;

namespace {

constexpr f32 kNaN = std::numeric_limits<f32>::quiet_NaN();
constexpr f32 kInf = std::numeric_limits<f32>::infinity();

using worldtest::areaWall;

class HitData : public AreaTest {
protected:
    // Four blocks in a row (block 3 never loaded), each with an image.
    static tools::AreaDescription area()
    {
        tools::AreaDescription a;
        a.width = 4;
        a.height = 1;
        a.blocks.resize(4);
        for (auto& b : a.blocks)
            b.image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
        // Block 0: cell (0, 0) solid, surface 7; cell (1, 0) split, top and
        // right solid, surfaces 1 to 4; light in cell (3, 2).
        a.blocks[0].cells[0].flags = 2;
        a.blocks[0].cells[0].surface[0] = 7;
        auto& split = a.blocks[0].cells[1 * 4 + 0];
        split.flags = 1 | 4 | 16;
        for (int p = 0; p < 4; ++p)
            split.surface[p] = p + 1;
        a.blocks[0].cells[3 * 4 + 2].light[1] = 5;
        a.blocks[0].cells[3 * 4 + 2].light[3] = 1;
        return a;
    }

    std::unique_ptr<CMap> load(const tools::AreaDescription& a, std::initializer_list<i32> columns = {0, 1, 2})
    {
        writeArea("hit.vlwk", a);
        auto map = open("hit.vlwk");
        for (int i = 0; i < 20 && map->loadState != kMapRunning; ++i)
            frame(*map);
        for (i32 x : columns)
            map->loadBlock(x, 0);
        for (int i = 0; i < 40 && !map->loadRequests.empty(); ++i)
            frame(*map);
        return map;
    }
};

TEST_F(HitData, PointsFindTheirCellAndTriangleAndOutsideTheGridNothing)
{
    auto map = load(area());
    struct Case {
        f32 x, y;
        bool solid;
        i32 surface;
    };
    const Case cases[] = {
        {10, 10, true, 7},
        {96, 5, true, 1},    // top
        {70, 32, false, 2},  // left
        {96, 32, true, 3},   // dx = dy = 0: right
        {96, 60, false, 4},  // bottom
        {86, 22, false, 2},  // |dx| = |dy|, going left
        {106, 22, true, 3},  // |dx| = |dy|, going right
        {200, 200, false, 0},
        {800, 10, false, 0}, // block 3 is not loaded
        {-10, 10, false, 0},
        {10, -0.5f, false, 0},
        {1100, 10, false, 0}, // beyond the grid
        {10, 300, false, 0},
        {kNaN, 10, false, 0},
        {10, kInf, false, 0},
        {2147483648.0f, 10, false, 0},
        {-2147483648.0f, 10, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map->isHit(c.x, c.y), c.solid) << c.x << ", " << c.y;
        EXPECT_EQ(map->getSurfaceType(c.x, c.y), c.surface) << c.x << ", " << c.y;
    }
    map->unload();
    EXPECT_FALSE(map->isHit(10, 10)) << "only while running";
}

TEST_F(HitData, TheLightGridTakesEachReadyBlocksCellsUpToItsEdge)
{
    auto map = load(area());
    const u8* cell = map->lightGrid.cell(3, 2);
    EXPECT_EQ(cell[0], 0);
    EXPECT_EQ(cell[1], 1);
    EXPECT_EQ(cell[3], 1);
    EXPECT_EQ(map->lightGrid.cell(4 + 3, 2)[1], 0);

    // Blocks 89 and 90 of a wide area: the grid ends at column 360.
    tools::AreaDescription wide;
    wide.width = 91;
    wide.height = 1;
    wide.blocks.resize(91);
    for (auto& b : wide.blocks) {
        b.image.file = tools::solidBlockImage(0xFF000000u, 4, 4);
        for (auto& c : b.cells)
            c.light[0] = 1;
    }
    auto edge = load(wide, {89, 90});
    EXPECT_EQ(edge->lightGrid.cell(359, 3)[0], 1);
    EXPECT_EQ(edge->lightGrid.cell(356, 0)[0], 1);
    EXPECT_EQ(edge->lightGrid.cell(355, 0)[0], 0);
    // Giving a block up keeps its cells; unloading the area clears them.
    edge->unloadBlock(89, 0);
    EXPECT_EQ(edge->lightGrid.cell(359, 3)[0], 1);
    edge->unload();
    frame(*edge);
    EXPECT_EQ(edge->lightGrid.cell(359, 3)[0], 0);
}

TEST_F(HitData, CheckHitLineStopsAMoverOnTheWallsClosedSideAndSlidesAlongIt)
{
    tools::AreaDescription a = area();
    a.blocks[0].walls = {areaWall(1, 1, 100, 0, 100, 200)};
    a.blocks[1].walls = {areaWall(1, 0, 356, 0, 356, 200)};
    auto map = load(a);
    HitResult r;
    ASSERT_TRUE(map->checkHitLine(50, 100, 110, 100, 10, 0, r));
    EXPECT_EQ(r.hit, 1);
    EXPECT_FLOAT_EQ(r.normalX, -1.0f);
    EXPECT_FLOAT_EQ(r.normalY, 0.0f);
    EXPECT_FLOAT_EQ(r.contactX, 100.0f);
    EXPECT_FLOAT_EQ(r.contactY, 100.0f);
    EXPECT_FLOAT_EQ(r.slideX, 40.0f);
    EXPECT_FLOAT_EQ(r.slideY, 0.0f);
    // The wall just hit is skipped until a call finds nothing.
    EXPECT_FALSE(map->checkHitLine(50, 100, 110, 100, 10, 0, r));
    EXPECT_EQ(r.hit, 0);
    EXPECT_TRUE(map->checkHitLine(50, 100, 110, 100, 10, 0, r));

    struct Case {
        f32 x1, x2;
        bool hit;
    };
    // Side 1 lets movers through going left, side 0 going right.
    for (const Case& c : {Case{150, 90, false}, Case{306, 366, false}, Case{406, 346, true}}) {
        EXPECT_EQ(map->checkHitLine(c.x1, 100, c.x2, 100, 10, 1, r), c.hit) << c.x1;
        map->checkHitLine(0, 0, 1, 1, 1, 1, r); // forget the last wall
    }
    EXPECT_FLOAT_EQ(map->checkHitLine(406, 100, 346, 100, 10, 1, r) ? r.normalX : 0.0f, 1.0f);

    // Start on the end: no hit, no slide; an end point that is not a number: no hit.
    r.slideX = 5;
    EXPECT_FALSE(map->checkHitLine(50, 100, 50, 100, 10, 0, r));
    EXPECT_EQ(r.slideX, 0.0f);
    EXPECT_FALSE(map->checkHitLine(50, 100, kNaN, 100, 10, 0, r));
    EXPECT_FALSE(map->checkHitLine(kNaN, 100, 110, 100, 10, 0, r));
    EXPECT_FALSE(map->isHitLineEnds(50, 100, kNaN, 0, 10, 0, r));
    EXPECT_FALSE(map->isHitLineLong(kInf, 100, 110, 100));
}

TEST_F(HitData, WallsApplyByMoverClassAndLayerAndByTheirFlags)
{
    tools::AreaDescription a = area();
    for (i32 layer = 0; layer < 4; ++layer)
        a.blocks[layer].walls = {areaWall(layer, 1, 256 * layer + 100, 0, 256 * layer + 100, 200)};
    a.blocks[3].image.file = tools::solidBlockImage(0xFF000000u, 4, 4);
    auto map = load(a, {0, 1, 2, 3});
    for (i32 moverClass : {0, 1, 2, 3, 7})
        for (i32 layer = 0; layer < 4; ++layer) {
            const bool applies = moverClass < 3 ? layer == 1 || layer == moverClass : layer == 1;
            HitResult r;
            const f32 x = 256.0f * layer;
            EXPECT_EQ(map->checkHitLine(x + 50, 100, x + 110, 100, 10, moverClass, r), applies)
                << "class " << moverClass << " layer " << layer;
            map->checkHitLine(0, 0, 1, 1, 1, moverClass, r);
        }

    struct FlagCase {
        u32 required, blocking;
        i32 setFlag;
        bool active;
    };
    const FlagCase flags[] = {
        {100, tools::kAreaNoFlag, -1, false},
        {100, tools::kAreaNoFlag, 100, true},
        {45000, tools::kAreaNoFlag, -1, false},
        {tools::kAreaNoFlag, 200, 200, false},
        {tools::kAreaNoFlag, 200, -1, true},
        {tools::kAreaNoFlag, 45000, -1, true},
    };
    for (const FlagCase& c : flags) {
        tools::AreaDescription f = area();
        f.blocks[0].walls = {areaWall(1, 1, 100, 0, 100, 200)};
        f.blocks[0].walls[0].required[1] = c.required;
        f.blocks[0].walls[0].blocking[2] = c.blocking;
        auto flagged = load(f);
        g_gameData->flags->set(100, 0);
        g_gameData->flags->set(200, 0);
        if (c.setFlag >= 0)
            g_gameData->flags->set(c.setFlag, 1);
        HitResult r;
        EXPECT_EQ(flagged->checkHitLine(50, 100, 110, 100, 10, 0, r), c.active) << c.required << " " << c.blocking;
        EXPECT_EQ(flagged->isHitLineLong(50, 100, 110, 100), c.active);
    }
}

TEST_F(HitData, EndsLongAndSightLinesLookAtTheirOwnBlocksAndLayers)
{
    tools::AreaDescription a = area();
    a.blocks[0].walls = {areaWall(1, 0, 100, 0, 100, 200)};
    a.blocks[1].walls = {areaWall(3, 0, 300, 0, 300, 200), areaWall(1, 0, 400, 0, 400, 200)};
    auto map = load(a);
    HitResult r;
    // The end point within the radius of a wall's end.
    ASSERT_TRUE(map->isHitLineEnds(80, -5, 100, -5, 10, 0, r));
    EXPECT_FLOAT_EQ(r.contactX, 100.0f);
    EXPECT_FLOAT_EQ(r.contactY, 0.0f);
    const f32 vx = 20.0f, vy = -5.0f, vl = std::sqrt(vx * vx + vy * vy);
    EXPECT_FLOAT_EQ(r.slideX, vx / vl * 20.0f);
    EXPECT_FLOAT_EQ(r.slideY, vy / vl * 20.0f);
    // Exactly on the end: touching, with nothing left to slide.
    ASSERT_TRUE(map->isHitLineEnds(80, 0, 100, 0, 10, 0, r));
    EXPECT_EQ(r.slideX, 0.0f);
    EXPECT_EQ(r.slideY, 0.0f);
    EXPECT_TRUE(std::isfinite(r.contactX));
    EXPECT_FALSE(map->isHitLineEnds(80, -50, 100, -50, 10, 0, r));

    // A line on the wall's own line counts as crossing it, overlapping or not.
    EXPECT_TRUE(map->isHitLineLong(100, 210, 100, 240));
    EXPECT_TRUE(map->isHitLineLong(50, 100, 150, 100));
    EXPECT_FALSE(map->isHitLineLong(50, 100, 90, 100));
    EXPECT_FALSE(map->isHitLineLong(150, 100, 350, 100)) << "only the start point's block";

    // Sight: layer 3 walls of the end point's block only.
    EXPECT_TRUE(map->isHitSightLine(280, 100, 320, 100));
    EXPECT_FALSE(map->isHitSightLine(380, 100, 420, 100));
    EXPECT_FALSE(map->isHitSightLine(150, 100, 100, 100));
    EXPECT_FALSE(map->isHitSightLine(320, 100, 320, 100));
}

TEST_F(HitData, WithoutAWallIndexNoLineTestFindsAnything)
{
    auto map = load(area());
    ASSERT_EQ(map->wallIndex, nullptr);
    HitResult r;
    EXPECT_FALSE(map->checkHitLine(50, 100, 110, 100, 10, 0, r));
    EXPECT_FALSE(map->isHitLineEnds(80, 0, 100, 0, 10, 0, r));
    EXPECT_FALSE(map->isHitLineLong(100, 210, 100, 240));
    EXPECT_FALSE(map->isHitSightLine(280, 100, 320, 100));
    CMap empty;
    EXPECT_FALSE(empty.isHitLineLong(100, 210, 100, 240));
    EXPECT_FALSE(empty.isHitLineEnds(80, 0, 100, 0, 10, 0, r));
}

} // namespace
