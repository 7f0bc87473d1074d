// What the statue map draws: the whole picture at the town scale once its
// flag is set, no grid for a picture too small for a cell or without a
// picture, and no column past the grid's last for a far-scrolled view.
#include "flow/support/MenuDrawWorld.h"

#include "flow/MapMenu/CMapMenu.h"

namespace {

using namespace menutest;

class MapMenuDraw : public MenuDrawWorld {
protected:
    void TearDown() override
    {
        menu.reset();
        MenuDrawWorld::TearDown();
    }
    CMapMenu& open(CTextureFile* full, CTextureFile* blank)
    {
        menu = std::make_unique<CMapMenu>(-1);
        menu->drawContext = ctx;
        menu->fullMapTexture = full;
        menu->blankMapTexture = blank;
        return *menu;
    }
    std::unique_ptr<CMapMenu> menu;
};

} // namespace

TEST_F(MapMenuDraw, TheWholeMapFlagDrawsThePictureAtItsAreasScale)
{
    g_gameData->flags->set(23272, 1);
    for (auto [area, scale] : {std::pair{1000, 1.0f}, std::pair{1001, 1.02f}}) {
        SCOPED_TRACE(area);
        g_mapMgr->mapId = area;
        ctx->reset();
        open(picture(1024, 1024), picture(1024, 1024)).drawMap();
        const auto q = quads();
        ASSERT_EQ(q.size(), 1u);
        EXPECT_NEAR(q[0].width, 1024.0f * scale, 1e-2);
        EXPECT_NEAR(q[0].height, 1024.0f * scale, 1e-2);
    }
}

TEST_F(MapMenuDraw, ATinyOrMissingPictureDrawsNoGridAndAFarViewStopsAtTheLastColumn)
{
    open(picture(16, 16), picture(16, 16)).drawMap();
    EXPECT_EQ(quads().size(), 1u) << "the unexplored picture only";
    ctx->reset();
    open(nullptr, picture(16, 16)).drawMap();
    EXPECT_TRUE(quads().empty());

    // Area 1006 scrolls without a clamp: columns 31-63 meet the screen.
    g_mapMgr->mapId = 1006;
    ctx->reset();
    CMapMenu& m = open(picture(1024, 1024), nullptr);
    m.viewX = -500;
    m.drawMap();
    const auto q = quads();
    EXPECT_EQ(q.size(), 35u * 33u);
    f32 right = -1e9f;
    for (const DrawnQuad& d : q)
        right = std::max(right, d.left);
    EXPECT_NEAR(right, -500.0f + 64.0f + 14.0f * 63.0f, 1e-2);
}
