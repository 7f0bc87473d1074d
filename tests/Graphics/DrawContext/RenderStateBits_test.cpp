/*
 * Pins how the render state is packed: which bits the defaults overwrite, how a new context's
 * state differs from the one execution leaves behind, and how out-of-range field values are read.
 */
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/DrawContext/RenderStateBits.h"

#include <gtest/gtest.h>

namespace {

TEST(RenderStateBits, DefaultsKeepOnlyTheirOwnBitsOfWordA)
{
    RenderStateBits s;
    s.a = 0xffffffffu;
    s.b = 0x12345678u;
    s.setDefaults();
    // Bits 6-8 and 12-14 stay, bit 9 is set, depth write 1 and "less" in their fields.
    EXPECT_EQ(s.a, (7u << 6) | (7u << 12) | (1u << 9) | (1u << 3) | (1u << 15));
    EXPECT_EQ(s.b, 0xffff0007u);
    EXPECT_EQ(s.tail, 4u);
}

TEST(RenderStateBits, ANewDrawContextComparesAlwaysAndExecutionReturnsToLess)
{
    CDrawContext ctx;
    EXPECT_EQ(ctx.state.depthFunc(), 7u);
    EXPECT_EQ(ctx.state.depthWrite(), 1u);
    EXPECT_EQ(ctx.state.stencilFunc(), 7u);
    EXPECT_EQ(ctx.state.stencilWriteMask(), 0xffu);
    ctx.reset();
    // The list is empty, so no draw is needed for the depth comparison to go from 7 to 1.
    ctx.execute();
    EXPECT_EQ(ctx.state.depthFunc(), 1u);
}

TEST(RenderStateBits, FieldsOutsideTheirTablesAreReadAsHarmlessValues)
{
    struct Case {
        u32 winding, cull, rasterizer;
    };
    // The index is 3 for winding 1 and 0 otherwise, plus the cull mode when that is below 3:
    // winding 1 with cull 2 gives 3 + 2 = 5.
    const Case cases[] = {
        {0, 0, 0}, {0, 2, 2}, {1, 1, 4}, {1, 2, 5}, // counter-clockwise fronts, back faces culled
        {2, 2, 2},                                  // winding 2 counts as clockwise
        {3, 1, 1}, {1, 3, 3}, {0, 7, 0},            // cull modes 3-7: no culling
    };
    for (const Case& c : cases) {
        RenderStateBits s;
        s.setWinding(c.winding);
        s.setCullMode(c.cull);
        EXPECT_EQ(s.rasterizerIndex(), c.rasterizer) << "winding " << c.winding << " cull " << c.cull;
    }
    // Values 8 to 15 lie past both tables and read as comparison 7 and operation 0.
    for (u32 i = 0; i < 16; ++i) {
        EXPECT_EQ(RenderStateBits::comparison(i), i < 8 ? i : 7u) << i;
        EXPECT_EQ(RenderStateBits::operation(i), i < 8 ? i : 0u) << i;
    }
}

} // namespace
