// What the pause menu draws: the unexplored minimap under the cells, the
// explored cells opaque and their neighbours with soft corners, the whole
// map once its flag is set, the first protagonist's background, and the
// button icons of its pages.
#include "flow/support/MenuDrawWorld.h"

#include "flow/Pause/CPauseMenu.h"
#include "framework/Data/Language.h"
#include "world/CharacterMgr/CCharacterMgr.h"

namespace {

using namespace menutest;

constexpr u32 kOpaque = 0xFFFFFFFFu;
constexpr u32 kClear = 0x00FFFFFFu;

class PauseMenuDraw : public MenuDrawWorld {
protected:
    void TearDown() override
    {
        menu.reset();
        MenuDrawWorld::TearDown();
    }
    // A 1024 x 1024 minimap: a border of 64 and cells of 14 pixels.
    CPauseMenu& open()
    {
        menu = std::make_unique<CPauseMenu>();
        menu->drawContext = ctx;
        menu->minimapTexture = picture(1024, 1024);
        menu->minimapBackTexture = picture(1024, 1024);
        menu->mapOffsetX = menu->mapOffsetY = 0;
        return *menu;
    }
    static f32 cell(i32 n) { return 64.0f + 14.0f * f32(n); }
    static void explore(i32 c, i32 r) { g_gameData->flags->set(25000 + 64 * r + c, 1); }

    std::unique_ptr<CPauseMenu> menu;
};

} // namespace

TEST_F(PauseMenuDraw, AnExploredLShapeHasSoftCornersAround)
{
    explore(10, 10);
    explore(11, 10);
    explore(10, 11);
    open().drawMinimap();
    const auto q = quads();
    ASSERT_FALSE(q.empty());
    // The unexplored picture first, as one screen-sized quad.
    EXPECT_EQ(q[0].left, 0.0f);
    EXPECT_EQ(q[0].width, 960.0f);
    EXPECT_NEAR(q[0].height, 544.0f, 1e-2);
    // Rows 0-34 meet the screen (row 34 starts at 540), all 64 columns.
    EXPECT_EQ(q.size(), 1u + 35u * 64u);
    struct Case {
        i32 c, r;
        u32 tl, tr, bl, br;
    } cases[] = {
        {10, 10, kOpaque, kOpaque, kOpaque, kOpaque}, // explored
        {11, 11, kOpaque, kOpaque, kOpaque, kClear},  // inside the L
        {12, 10, kOpaque, kClear, kOpaque, kClear},   // beside it
        {9, 9, kClear, kClear, kClear, kOpaque},      // diagonal
        {12, 11, kOpaque, kClear, kClear, kClear},
        {12, 12, kClear, kClear, kClear, kClear},
        {10, 12, kOpaque, kOpaque, kClear, kClear},   // below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.c << ", " << c.r);
        const DrawnQuad* d = at(q, cell(c.c), cell(c.r));
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(d->width, 14.0f, 1e-2);
        EXPECT_EQ(d->colours[0], c.tl);
        EXPECT_EQ(d->colours[1], c.tr);
        EXPECT_EQ(d->colours[2], c.bl);
        EXPECT_EQ(d->colours[3], c.br);
    }
    // The edge of the grid counts as unexplored.
    explore(0, 0);
    ctx->reset();
    menu->drawMinimap();
    const auto again = quads();
    const DrawnQuad* edge = at(again, cell(1), cell(0));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->colours[0], kOpaque);
    EXPECT_EQ(edge->colours[1], kClear);
}

TEST_F(PauseMenuDraw, TheWholeMapFlagShowsThePictureAloneAndTheFirstProtagonistTheBackground)
{
    g_gameData->flags->set(23272, 1);
    g_mapMgr->mapId = 1006;
    CPauseMenu& m = open();
    m.mapOffsetX = -100;
    m.mapOffsetY = -200;
    m.drawMinimap();
    auto q = quads();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_NEAR(q[0].left, -100.0f, 1e-2);
    EXPECT_NEAR(q[0].top, -200.0f + 80.0f, 1e-2) << "the margin of area 1006";
    EXPECT_NEAR(q[0].width, 1024.0f, 1e-2);

    // A picture too small for a cell: the unexplored quad and no grid.
    g_gameData->flags->set(23272, 0);
    m.minimapTexture = picture(16, 16);
    ctx->reset();
    m.drawMinimap();
    EXPECT_EQ(quads().size(), 1u);

    g_charMgr = new CCharacterMgr();
    g_charMgr->playerGroup = 1;
    open();
    menu->backgroundTexture = picture(1024, 512);
    ctx->reset();
    menu->draw();
    q = quads();
    ASSERT_EQ(q.size(), 1u) << "no minimap, no icons without their atlas";
    EXPECT_NEAR(q[0].left, 224.0f, 1e-2);
    EXPECT_NEAR(q[0].top, 144.0f, 1e-2);
    EXPECT_NEAR(q[0].width, 512.0f, 1e-2);
    menu.reset();
    delete g_charMgr;
    g_charMgr = nullptr;
}

TEST_F(PauseMenuDraw, EachPageShowsItsButtonIconsForTheLanguageAndProtagonist)
{
    addIconAtlas();
    g_charMgr = new CCharacterMgr();
    struct Case {
        u8 language;
        i32 group;
        i32 state;
        std::vector<f32> xs;
    } cases[] = {
        {1, 2, PAUSE_MENU_STATE_TOP, {13, 499, 667, 857}},
        {0, 2, PAUSE_MENU_STATE_TOP, {56, 497, 657, 780}},
        {1, 1, PAUSE_MENU_STATE_TOP, {460, 644, 842}},
        {0, 1, PAUSE_MENU_STATE_TOP, {497, 686, 838}},
        {1, 2, PAUSE_MENU_STATE_MENU, {420, 780}},
        {0, 1, PAUSE_MENU_STATE_MENU, {420, 780}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << int(c.language) << " group " << c.group << " state "
                                        << c.state);
        g_language = c.language;
        g_charMgr->playerGroup = c.group;
        CPauseMenu& m = open();
        m.minimapTexture = m.minimapBackTexture = nullptr;
        m.state = c.state;
        ctx->reset();
        m.draw();
        const auto q = quads();
        ASSERT_EQ(q.size(), c.xs.size());
        for (size_t i = 0; i < q.size(); ++i) {
            EXPECT_NEAR(q[i].left, c.xs[i], 1e-2);
            EXPECT_NEAR(q[i].top, 487.0f, 1e-2);
        }
    }
    menu.reset();
    g_language = 0;
    delete g_charMgr;
    g_charMgr = nullptr;
}
