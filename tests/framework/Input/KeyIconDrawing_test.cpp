// The screen view's icon draws: a 30 x 30 quad from the atlas cell that the
// lookups choose, only while the atlas is among the resources.
#include "framework/Screen/support/ScreenTestEnv.h"

#include "Core/File/CFileHandle.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/KeyIcons.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Settings/DefaultBindings.h"
#include "Host/win32/InputMetrics.h"

#include <cstring>

namespace {

class KeyIconDrawing : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        screentest::ScreenTest::SetUp();
        CInputConfig& config = getInputConfig();
        for (i32 a = 0; a < kActionCount; ++a) {
            config.padBinding[a] = getDefaultPadBinding(a);
            config.keyBinding[a] = getDefaultKeyBinding(0, a);
        }
        for (i32 b = 0; b < 16; ++b)
            config.padMasks[b] = getDefaultPadMaskOfLayout(b, false);
        config.buttonGuide = 0;
        host::test::setMouseButtonsSwapped(false);
        g_resourceMgr = new CResourceMgr();
    }
    void TearDown() override
    {
        host::test::setMouseButtonsSwapped(false);
        getInputConfig().buttonGuide = 0;
        delete g_resourceMgr;
        g_resourceMgr = nullptr;
        screentest::ScreenTest::TearDown();
    }
    // The atlas as a loaded texture resource; a 1 x 1 texture keeps the
    // texture coordinates in texels.
    CTextureFile* addAtlas()
    {
        auto* atlas = new CTextureFile(700);
        atlas->texture = solid(0xFFFFFFFFu);
        EXPECT_TRUE(g_resourceMgr->request(kKeyIconAtlas, atlas));
        return atlas;
    }
    // The last draw's top-left corner in logical pixels, its source
    // rectangle and colour.
    void expectLastDraw(f32 x, f32 y, const IconRect& source, u32 colour)
    {
        const auto d = draws();
        ASSERT_FALSE(d.empty());
        const f32* v = floats(d.back());
        // Positions come back from clip space, so only to a thousandth of a pixel.
        EXPECT_NEAR((v[0] + 1.f) * 480.f, x, 1e-3);
        EXPECT_NEAR((1.f - v[1]) * 272.f, y, 1e-3);
        EXPECT_NEAR((v[6 * 3] + 1.f) * 480.f, x + 30.f, 1e-3); // bottom-right corner
        EXPECT_NEAR((1.f - v[6 * 3 + 1]) * 272.f, y + 30.f, 1e-3);
        EXPECT_FLOAT_EQ(v[4], f32(source.x));
        EXPECT_FLOAT_EQ(v[5], f32(source.y));
        EXPECT_FLOAT_EQ(v[6 * 3 + 4], f32(source.x + source.w));
        EXPECT_FLOAT_EQ(v[6 * 3 + 5], f32(source.y + source.h));
        u32 drawn = 0;
        std::memcpy(&drawn, v + 3, 4);
        EXPECT_EQ(drawn, colour);
    }
};

TEST_F(KeyIconDrawing, IconsDrawTheirAtlasCellAt30By30)
{
    CTextureFile* atlas = addAtlas();
    CScreenView& view = *g_screenView;

    EXPECT_EQ(view.drawKeyIcon(54, true, 100, 50, 1, 0x80FFFFFFu), 30); // right Shift shows left Shift
    expectLastDraw(100, 50, iconCellRect(70), 0x80FFFFFFu);

    EXPECT_EQ(view.drawActionIcon(kActionDecide, false, 10, 20, 1, 0xFF0000FFu), 30);
    expectLastDraw(10, 20, IconRect{960, 420, 60, 60}, 0xFF0000FFu);
    getInputConfig().buttonGuide = 1;
    EXPECT_EQ(view.drawActionIcon(kActionDecide, false, 10, 20, 1, 0xFFFFFFFFu), 30); // the cell of 0x2
    expectLastDraw(10, 20, IconRect{0, 540, 60, 60}, 0xFFFFFFFFu);
    EXPECT_EQ(view.drawActionIcon(kActionUp, false, 0, 0, 1, 0xFFFFFFFFu), 30); // the hat: fallback square
    expectLastDraw(0, 0, IconRect{64, 256, 64, 64}, 0xFFFFFFFFu);
    EXPECT_EQ(view.drawActionIcon(kActionPause, true, 0, 0, 1, 0xFFFFFFFFu), 30); // Esc
    expectLastDraw(0, 0, iconCellRect(50), 0xFFFFFFFFu);

    host::test::setMouseButtonsSwapped(true);
    EXPECT_EQ(view.drawMouseIcon(0x1, 300, 200, 1), 30); // the physical right button
    expectLastDraw(300, 200, iconCellRect(101), 0xFFFFFFFFu);

    // Each draw holds the atlas once more.
    EXPECT_EQ(atlas->refs, 1 + 6);
}

TEST_F(KeyIconDrawing, NothingIsDrawnWithoutAnIconOrWithoutTheAtlas)
{
    CScreenView& view = *g_screenView;
    EXPECT_EQ(view.drawKeyIcon(44, true, 0, 0, 1, 0xFFFFFFFFu), 0); // no atlas yet
    EXPECT_EQ(view.drawMouseIcon(0x1, 0, 0, 1), 0);

    addAtlas();
    EXPECT_EQ(view.drawActionIcon(kActionCount, true, 0, 0, 1, 0xFFFFFFFFu), 0);
    EXPECT_EQ(view.drawKeyIcon(0x54, true, 0, 0, 1, 0xFFFFFFFFu), 0); // a key without a cell
    EXPECT_EQ(view.drawMouseIcon(0x400, 0, 0, 1), 0);
    getInputConfig().buttonGuide = 3;
    EXPECT_EQ(view.drawKeyIcon(0x1, false, 0, 0, 1, 0xFFFFFFFFu), 0);
    EXPECT_TRUE(draws().empty());
}

} // namespace
