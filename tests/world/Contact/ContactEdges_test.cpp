// Which edge of a gimmick's box a mover runs into, by movement and position,
// for axis-aligned and turned boxes and the gimmicks whose turn their
// animation gives; the bend of a step round an edge's ends; the facing that
// a mirrored drawing shows.
#include "RegionFixture.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

using ContactEdges = RegionWorld;

// A box 100 x 50 about a gimmick at (200, 100): x 150 to 250, y 80 to 130.
const ContactPoint kBox[4] = {{-50, -20}, {50, -20}, {-50, 30}, {50, 30}};
// A turned box: leftmost, topmost, bottommost, rightmost.
const ContactPoint kDiamond[4] = {{-40, 0}, {0, -30}, {0, 30}, {40, 0}};

TEST_F(ContactEdges, AnAxisAlignedBoxTakesTheEdgeByMovementAndPosition)
{
    auto g = at(VW_CHARACTER_TYPE_GIMMICK, 100, 200, 100);
    struct Case {
        f32 dx, dy, bx, by;
        i32 edge;
    };
    const Case cases[] = {
        {0, 3, 0, 0, 1}, {0, 3, 900, 900, 1}, // straight down: always the top
        {0, 0, 500, 500, 1},                  // no movement
        {-3, 0, 0, 0, 2}, {0, -3, 0, 0, 3}, {3, 0, 0, 0, 4},
        {-3, 3, 260, 100, 2},  // down-left, level and right of the box
        {-3, 3, 240, 100, 4},  // level, not right of it
        {-3, 3, 260, 70, 1},   // above
        {-3, 3, 260, 140, 0},  // below
        {-3, 3, 260, 80, 4},   // on the top line: neither between nor above
        {3, 3, 160, 100, 2}, {3, 3, 140, 100, 4}, {3, 3, 140, 60, 1}, {3, 3, 140, 131, 0},
        {-3, -3, 260, 100, 2}, {-3, -3, 240, 60, 0}, {-3, -3, 240, 140, 3}, {-3, -3, 240, 130, 4},
        {3, -3, 160, 100, 2}, {3, -3, 140, 60, 0}, {3, -3, 140, 140, 3},
    };
    for (const Case& c : cases) {
        auto m = at(VW_CHARACTER_TYPE_PLAYER, 2000, c.bx, c.by);
        EXPECT_EQ(CCharacterMgr::classifyContactEdge(c.dx, c.dy, g, m, kBox, false), c.edge)
            << c.dx << "," << c.dy << " from " << c.bx << "," << c.by;
    }
    EXPECT_EQ(CCharacterMgr::classifyContactEdge(1, 1, nullptr, g, kBox, false), 0);
}

TEST_F(ContactEdges, ATurnedBoxTakesTheEdgeByItsCorners)
{
    auto g = at(VW_CHARACTER_TYPE_GIMMICK, 100, 200, 100);
    struct Case {
        f32 dx, dy, bx, by;
        i32 edge;
    };
    const Case cases[] = {
        {-3, 0, 0, 100, 3}, {-3, 0, 0, 99, 2},   // left: against the rightmost corner's y
        {0, -3, 199, 0, 4}, {0, -3, 200, 0, 3},  // up: the bottommost corner's x
        {3, 0, 0, 100, 4}, {3, 0, 0, 99, 1},     // right: the leftmost corner's y
        {0, 3, 200, 0, 2}, {0, 3, 199, 0, 1},    // down: the topmost corner's x
        {-3, 3, 0, 0, 2}, {-3, -3, 0, 0, 3}, {3, -3, 0, 0, 4}, {3, 3, 0, 0, 1}, {0, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        auto m = at(VW_CHARACTER_TYPE_PLAYER, 2000, c.bx, c.by);
        EXPECT_EQ(CCharacterMgr::classifyContactEdge(c.dx, c.dy, g, m, kDiamond, true), c.edge)
            << c.dx << "," << c.dy << " from " << c.bx << "," << c.by;
    }
}

TEST_F(ContactEdges, GimmicksTurnedByAnimationTakeTheEdgeFromTheirAnimationNumber)
{
    CCharaAnimFile* file = loadAnimationFile("ch45070.pxd", {"45070"}, {11, 13, 21, 23});
    auto g = at(VW_CHARACTER_TYPE_GIMMICK, 45070, 200, 100);
    auto m = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    struct Case {
        i32 animation; // 0: no instance
        f32 dx, dy;
        i32 edge;
    };
    const Case cases[] = {
        {11, -3, 3, 1}, {13, -3, 3, 2}, {21, -3, 3, 2}, {23, -3, 3, 1},
        {11, 3, 3, 4}, {13, 3, 3, 1}, {21, 3, 3, 1}, {23, 3, 3, 4},
        {11, -3, 0, 1}, {13, -3, 0, 3}, {21, -3, 0, 1}, {23, -3, 0, 1},
        {11, 3, 0, 3}, {13, 3, 0, 1}, {21, 3, 0, 3}, {23, 3, 0, 1},
        {11, -3, -3, 2}, {13, -3, -3, 3}, {21, -3, -3, 3}, {23, -3, -3, 2},
        {11, 0, -3, 3}, {13, 0, -3, 3}, {21, 0, -3, 3}, {23, 0, -3, 1},
        {11, 3, -3, 3}, {13, 3, -3, 4}, {21, 3, -3, 4}, {23, 3, -3, 3},
        {11, 0, 3, 1}, {21, 0, 0, 1},
        {0, -3, 0, 3}, // animation 0: group 0, pose 0 is not of the set
    };
    for (const Case& c : cases) {
        g->pixie.reset();
        if (c.animation)
            pose(*g, file, "45070", u16(c.animation));
        EXPECT_EQ(CCharacterMgr::classifyContactEdge(c.dx, c.dy, g, m, kDiamond, true), c.edge)
            << "animation " << c.animation << " step " << c.dx << "," << c.dy;
    }
}

TEST_F(ContactEdges, AStepNearAnEdgeEndTurnsTowardsThePointAtTheRadius)
{
    auto m = at(VW_CHARACTER_TYPE_PLAYER, 2000, 0, 0);
    struct Case {
        f32 dx, dy;
        ContactPoint p0, p1;
        f32 r;
        f32 wantX, wantY;
    };
    const Case cases[] = {
        {10, 0, {100, 0}, {200, 0}, 16, 10, 0},   // both ends farther than r: unchanged
        {10, 0, {26, 0}, {-6, 0}, 16, 10, 0},     // exactly r from each end: unchanged
        {10, 0, {12, 0}, {200, 0}, 16, -4, 0},    // towards (12 - 16, 0), as long as the way there
        {10, 0, {200, 0}, {12, 0}, 16, -4, 0},    // the other end likewise
        {10, 0, {10, 6}, {200, 0}, 16, 7.0710678f, 0}, // a component that was 0 stays 0
        {6, 8, {9, 12}, {200, 0}, 15, 0, 0},      // the point at r is the mover: stopped
    };
    for (const Case& c : cases) {
        f32 dx = c.dx, dy = c.dy;
        CCharacterMgr::pushOutFromEdgeEnds(dx, dy, c.p0, c.p1, c.r, m);
        EXPECT_FLOAT_EQ(dx, c.wantX) << c.p0.x << "," << c.p0.y;
        EXPECT_FLOAT_EQ(dy, c.wantY) << c.p0.x << "," << c.p0.y;
    }
}

TEST_F(ContactEdges, AMirroredDrawingShowsTheMirroredFacing)
{
    auto c = at(VW_CHARACTER_TYPE_ENEMY, 100, 0, 0);
    struct Case {
        i32 direction;
        f32 sx, sy;
        i32 seen;
    };
    const Case cases[] = {
        {1, 1, 1, 1}, {1, -1, 1, 3}, {9, -1, 1, 7}, {6, -1, 1, 4}, {2, -1, 1, 2},
        {1, 1, -1, 7}, {8, 1, -1, 2}, {3, 1, -1, 9}, {4, 1, -1, 4},
        {1, -1, -1, 9}, {2, -1, -1, 8}, {5, -1, -1, 5},
    };
    for (const Case& k : cases) {
        c->direction = k.direction;
        c->scaleX = k.sx;
        c->scaleY = k.sy;
        EXPECT_EQ(CCharacterMgr::getVisualDirection(c), k.seen) << k.direction << " " << k.sx << " " << k.sy;
    }
    EXPECT_EQ(CCharacterMgr::getVisualDirection(nullptr), 0);
}

} // namespace
