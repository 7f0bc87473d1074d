#include "Host/host/BcDecode.h"

#include "Core/Types.h"
#include "writers/ImageWriters.h"

#include <gtest/gtest.h>

TEST(BcDecode, SolidBlocksAndEdges)
{
    // 5x5 covers partial blocks on both edges.
    tools::Bytes bc1 = tools::solidBc1(5, 5, 255, 0, 0);
    ASSERT_EQ(bc1.size(), bcDataSize(5, 5, 8));
    std::vector<u8> rgba(5 * 5 * 4);
    ASSERT_TRUE(bcDecodeToRgba(1, bc1.data(), bc1.size(), 5, 5, rgba.data()));
    for (size_t i = 0; i < rgba.size(); i += 4) {
        EXPECT_EQ(rgba[i], 255);
        EXPECT_EQ(rgba[i + 1], 0);
        EXPECT_EQ(rgba[i + 3], 255);
    }
    EXPECT_FALSE(bcDecodeToRgba(1, bc1.data(), bc1.size() - 1, 5, 5, rgba.data()));

    // BC3 alpha: end points 255 and 0 with index 1 everywhere gives alpha 0.
    u8 block[16] = {255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<u8> px(16 * 4);
    ASSERT_TRUE(bcDecodeToRgba(3, block, 16, 4, 4, px.data()));
    EXPECT_EQ(px[3], 0);
}
