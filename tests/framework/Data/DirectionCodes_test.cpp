/*
 * Checks the conversions between direction codes, vectors and angles. The codes lie like the keys
 * of a numeric keypad with y pointing down the pad, and angles count from 0 at code 2 through 90
 * at code 4. Snapping an angle uses other sector borders than turning a vector into a code.
 */
#include "framework/Data/DirectionCodes.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(DirectionCodes, TablesOfEveryCode)
{
    struct Case {
        i32 code;
        f32 x, y, angle;
    };
    const Case cases[] = {
        {1, -0.7071f, 0.7071f, 45}, {2, 0, 1, 0}, {3, 0.7071f, 0.7071f, 315}, {4, -1, 0, 90},
        {6, 1, 0, 270}, {7, -0.7071f, -0.7071f, 135}, {8, 0, -1, 180}, {9, 0.7071f, -0.7071f, 225},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const DirVector* v = getDirVector(c.code);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->x, c.x);
        EXPECT_EQ(v->y, c.y);
        EXPECT_EQ(getDirAngle(c.code), c.angle);
        // The vector leads back to its own code.
        EXPECT_EQ(vectorToDir(v->x, v->y), c.code);
    }
    // Code 5 is the middle of the pad and has no direction. The angle -1 can't be mistaken for a
    // real one, as those run from 0 to 315.
    for (i32 bad : {0, 5, -1, 10, 1000}) {
        EXPECT_EQ(getDirVector(bad), nullptr) << bad;
        EXPECT_EQ(getDirAngle(bad), -1.0f) << bad;
    }
}

TEST(DirectionCodes, VectorToDir)
{
    struct Case {
        f32 x, y;
        i32 code;
    };
    // The border between a straight and a diagonal code is at 22.5 degrees, whose tangent is about
    // 0.414, so 0.41 gives 6 and 0.42 gives 3. Length doesn't matter, and a zero vector counts as
    // code 2.
    const Case cases[] = {
        {0, 0, 2}, {1, 0, 6}, {0, -1, 8}, {-1, -1, 7}, {1, 0.41f, 6}, {1, 0.42f, 3},
        {1, -0.42f, 9}, {-1, 0.42f, 1}, {-1, 0, 4}, {0, 5, 2}, {-3, 0.1f, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vectorToDir(c.x, c.y), c.code) << c.x << "," << c.y;
}

TEST(DirectionCodes, SnapKeepsItsOffsetSectors)
{
    constexpr f32 kPerDegree = 3.1415927f / 180.0f;
    struct Case {
        f32 radians;
        f32 degrees;
    };
    // Input may be negative or beyond a full turn: -100 degrees is 260, which lies between 242.5
    // and 287.5 and so gives 270.
    const Case cases[] = {
        {3.1415927f, 180},
        {-0.1f, 0},
        {6.2f, 0},
        {17.4f * kPerDegree, 0},
        {17.6f * kPerDegree, 45},   // boundaries at 17.5 + 45k, not 22.5 + 45k
        {20.0f * kPerDegree, 45},
        {62.4f * kPerDegree, 45},
        {62.6f * kPerDegree, 90},
        {-30.0f * kPerDegree, 315},
        {-100.0f * kPerDegree, 270},
        {4 * 3.1415927f + 1.0f * kPerDegree, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(snapDirAngle(c.radians), c.degrees) << c.radians;
}

TEST(DirectionCodes, SnapSurvivesNonFiniteInput)
{
    EXPECT_EQ(snapDirAngle(std::nanf("")), 0.0f);
    EXPECT_EQ(snapDirAngle(INFINITY), 0.0f);
}
