/*
 * Checks the global identity values and the sine and cosine tables after their init functions have
 * run. The tables are indexed by whole degrees or by tenths of a degree.
 */
#include "Core/Math/Mtx44.h"
#include "Core/Math/Quat.h"
#include "Core/Math/TrigTables.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(MathTables, IdentityValuesAfterInit)
{
    initIdentityMatrix();
    initIdentityQuat();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g_identityMatrix.m[r][c], r == c ? 1.0f : 0.0f) << r << "," << c;
    EXPECT_EQ(g_identityQuat.x, 0.0f);
    EXPECT_EQ(g_identityQuat.y, 0.0f);
    EXPECT_EQ(g_identityQuat.z, 0.0f);
    EXPECT_EQ(g_identityQuat.w, 1.0f);
}

TEST(MathTables, TrigTablesAgreeAndHitTheirKeyAngles)
{
    initTrigTables();
    EXPECT_FLOAT_EQ(g_sinTable[90], 1.0f);
    EXPECT_FLOAT_EQ(g_cosTable[0], 1.0f);
    EXPECT_NEAR(g_sinTable[30], 0.5f, 1e-6f);
    EXPECT_NEAR(g_cosTable[180], -1.0f, 1e-6f);
    EXPECT_NEAR(g_sinTable[270], -1.0f, 1e-6f);
    // Exact equality is required here: degree d and entry d * 10 of the finer table must hold the
    // same float, so both must be computed alike.
    for (int d = 0; d < kTrigDegrees; ++d) {
        ASSERT_EQ(g_sinTableTenths[d * 10], g_sinTable[d]) << d;
        ASSERT_EQ(g_cosTableTenths[d * 10], g_cosTable[d]) << d;
    }
    // The last entry, 3599, stands for 359.9 degrees.
    EXPECT_NEAR(g_sinTableTenths[3599], std::sin(359.9 * 3.14159265358979 / 180.0), 1e-5);
}

} // namespace
