// What the item wheel and the gain popup draw on the screen view: the five
// slots by angle, size and alpha, the counts in digits, the selection frame,
// the popup, and the identity view left behind.
#include "../support/ItemTables.h"
#include "framework/Screen/support/ScreenTestEnv.h"

#include "Core/File/CFileHandle.h"
#include "framework/GameData/CGameData.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/WorldInterface/CItemWheel.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

using namespace worldtest;

namespace {

struct Quad {
    f32 left, top, width, height;
    f32 u, v; // top-left texture coordinate
    u32 alpha;
};

class ItemWheelDraw : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        g_gameData = new CGameData();
        g_gameData->exists = 1; // maps made here open no area
        g_charMgr = new CCharacterMgr();
        g_itemMgr = new CItemMgr();
        // Item 3001 and 3003 are consumables, 3100 a key item.
        tableBytes = itemTable({itemRow(3001, 0), itemRow(3003, 0), itemRow(3100, 1)});
        table = std::make_unique<CPlayerDataBase>();
        table->onLoaded(tableBytes.data(), u32(tableBytes.size()), "ItemDataBase.dat", nullptr);
        table->loaded = 1;
        g_itemMgr->itemTable = table.get();
        g_itemMgr->initItems();
        icon(3001, 128, 128);
        icon(3003, 40, 40);
        icon(3100, 64, 32);
        icon(CItemMgr::kDigitSheetIcon, 128, 96);
        icon(CItemMgr::kSelectionFrameIcon, 64, 80);
    }
    void TearDown() override
    {
        g_itemMgr->itemTable = nullptr;
        g_itemMgr->iconTextures.clear();
        icons.clear();
        table.reset();
        delete g_mapHolder;
        g_mapHolder = nullptr;
        delete g_itemMgr;
        g_itemMgr = nullptr;
        delete g_charMgr;
        g_charMgr = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        ScreenTest::TearDown();
    }
    void icon(i32 key, u32 w, u32 h)
    {
        auto file = std::make_unique<CTextureFile>(10 + key);
        file->texture = texture(i32(w), i32(h), std::vector<u32>(w * h, 0xFFFFFFFFu));
        file->width = w;
        file->height = h;
        file->loaded = 1;
        g_itemMgr->iconTextures[key] = file.get();
        icons.push_back(std::move(file));
    }
    std::vector<Quad> quads() const
    {
        std::vector<Quad> out;
        for (const DrawCommand* c : draws()) {
            const f32* f = floats(c);
            u32 colour;
            std::memcpy(&colour, f + 3, 4);
            const f32 left = (f[0] + 1.f) * 480.f;
            const f32 top = (1.f - f[1]) * 272.f;
            out.push_back({left, top, (f[6] + 1.f) * 480.f - left, (1.f - f[13]) * 272.f - top, f[4], f[5],
                colour >> 24});
        }
        return out;
    }
    CItemWheel wheel(i32 state, i32 rotation = 0)
    {
        CItemWheel w(480.0f, 300.0f, 0.5f);
        w.state = state;
        w.rotation = rotation;
        w.alpha = 255;
        return w;
    }

    std::vector<std::uint8_t> tableBytes;
    std::unique_ptr<CPlayerDataBase> table;
    std::vector<std::unique_ptr<CTextureFile>> icons;
};

f32 slotX(i32 angle) { return 480.0f + std::sin(f32(angle) * 0.017453292f) * 84.0f; }
f32 slotY(i32 angle) { return 300.0f - std::cos(f32(angle) * 0.017453292f) * 84.0f; }

TEST_F(ItemWheelDraw, ASingleItemFillsTheVisibleSlotsAndTheFrameBobs)
{
    g_itemMgr->gain(3001, 1);
    CItemWheel w = wheel(CItemWheel::kIdle);
    w.blinkState = 12;
    w.draw();
    const auto q = quads();
    // Angles 0, 36 and -36 show; 72 and -72 are beyond 64.
    ASSERT_EQ(q.size(), 4u);
    const i32 sizes[3] = {128, 128 - 27, 128 - 27};
    const i32 angles[3] = {0, 36, -36};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(q[i].width, f32(sizes[i]), 1e-3);
        EXPECT_NEAR(q[i].left, slotX(angles[i]) - f32(sizes[i] / 2), 1e-3);
        EXPECT_NEAR(q[i].top, slotY(angles[i]) - f32(sizes[i] / 2), 1e-3);
        EXPECT_EQ(q[i].alpha, 255u);
    }
    EXPECT_NEAR(q[3].left, 480.0f - 32.0f, 1e-3);
    EXPECT_NEAR(q[3].top, 300.0f - 132.0f + 12.0f, 1e-3);
    EXPECT_NEAR(q[3].width, 64.0f, 1e-3);
    EXPECT_NEAR(q[3].height, 80.0f, 1e-3);
}

TEST_F(ItemWheelDraw, TwoItemsFillTheSlotsABAAB)
{
    g_itemMgr->gain(3001, 1);
    g_itemMgr->gain(3003, 1);
    // Turned by -36 the slots stand at -36, 0, 36, -108, -72: slots 0 to 2 show.
    CItemWheel w = wheel(CItemWheel::kRollingLeft, -36);
    w.draw();
    auto q = quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_NEAR(q[0].width, 128.0f - 27.0f, 1e-3); // A at -36
    EXPECT_NEAR(q[1].width, 40.0f, 1e-3);          // B at 0
    EXPECT_NEAR(q[2].width, 128.0f - 27.0f, 1e-3); // A at 36
    // Turned by 36: slots 3 and 4 (A, B) at -36 and 0, slot 0 (A) at 36.
    ctx->reset();
    w = wheel(CItemWheel::kRollingRight, 36);
    w.draw();
    q = quads();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_NEAR(q[0].width, 128.0f - 27.0f, 1e-3); // slot 0, A, at 36
    EXPECT_NEAR(q[1].width, 128.0f - 27.0f, 1e-3); // slot 3, A, at -36
    EXPECT_NEAR(q[2].width, 40.0f, 1e-3);          // slot 4, B, at 0
}

TEST_F(ItemWheelDraw, SlotsNearTheEdgeFadeAndVanishPast64Degrees)
{
    g_itemMgr->gain(3001, 1);
    struct Case {
        i32 rotation;
        size_t icons;
        f32 secondWidth;
        u32 secondAlpha;
    };
    // At 24 the second slot stands at 60 (alpha 40, size 128 - 60); at 30 at 66, skipped.
    for (const Case& c : {Case{24, 4, 68.0f, 40u}, Case{30, 3, 0, 0}}) {
        SCOPED_TRACE(c.rotation);
        ctx->reset();
        CItemWheel w = wheel(CItemWheel::kRollingRight, c.rotation);
        w.draw();
        const auto q = quads();
        ASSERT_EQ(q.size(), c.icons + 1);
        if (c.icons == 4) {
            EXPECT_NEAR(q[1].width, c.secondWidth, 1e-3);
            EXPECT_EQ(q[1].alpha, c.secondAlpha);
            EXPECT_NEAR(q[1].left, slotX(60) - 34.0f, 1e-3);
        }
    }
}

TEST_F(ItemWheelDraw, CountsShowInDigitsAndStopAt99)
{
    g_itemMgr->wheelAttribute = 0;
    struct Case {
        i32 count;
        std::vector<f32> lefts; // digit quads of the slot at angle 0
        std::vector<f32> us;
    };
    const Case cases[] = {
        {7, {480.0f - 12.0f}, {0.75f}},
        {17, {480.0f - 24.0f, 480.0f}, {0.25f, 0.75f}},
        {150, {480.0f - 24.0f, 480.0f}, {0.25f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        g_itemMgr->setNum(3001, c.count, false);
        g_itemMgr->setNum(3003, 0, false);
        ctx->reset();
        CItemWheel w = wheel(CItemWheel::kIdle);
        w.draw();
        const auto q = quads();
        // Icon, then its digits, for each of the three slots; the frame last.
        ASSERT_EQ(q.size(), 3 * (1 + c.lefts.size()) + 1);
        for (size_t i = 0; i < c.lefts.size(); ++i) {
            EXPECT_NEAR(q[1 + i].left, c.lefts[i], 1e-3);
            EXPECT_NEAR(q[1 + i].width, 32.0f, 1e-3);
            EXPECT_FLOAT_EQ(q[1 + i].u, c.us[i]);
        }
    }
}

TEST_F(ItemWheelDraw, APopupShowsTheIconAndForConsumablesTheCount)
{
    struct Case {
        i32 item;
        i32 count;
        std::vector<f32> lefts; // after the icon
    };
    const Case cases[] = {
        {3001, 150, {480.0f - 12.0f, 480.0f + 12.0f, 480.0f + 36.0f}},
        {3001, 3, {480.0f - 12.0f, 480.0f + 12.0f}},
        {3001, 0, {480.0f - 12.0f}},
        {3100, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ctx->reset();
        CItemWheel popup = wheel(CItemWheel::kGainPopup);
        popup.itemIndex = g_itemMgr->findRow(c.item);
        popup.count = c.count;
        popup.alpha = 100;
        popup.draw();
        const auto q = quads();
        ASSERT_EQ(q.size(), 1 + c.lefts.size());
        const f32 w = c.item == 3100 ? 64.0f : 128.0f;
        EXPECT_NEAR(q[0].left, 480.0f - w / 2, 1e-3);
        EXPECT_EQ(q[0].alpha, 100u);
        for (size_t i = 0; i < c.lefts.size(); ++i)
            EXPECT_NEAR(q[1 + i].left, c.lefts[i], 1e-3);
    }
    // 150 shows 99: the sign, then digit 9 twice.
    ctx->reset();
    CItemWheel popup = wheel(CItemWheel::kGainPopup);
    popup.itemIndex = g_itemMgr->findRow(3001);
    popup.count = 150;
    popup.draw();
    const auto q = quads();
    EXPECT_FLOAT_EQ(q[1].u, 0.5f);
    EXPECT_FLOAT_EQ(q[2].u, 0.25f);
    EXPECT_FLOAT_EQ(q[2].v, 64.0f / 96.0f);
    EXPECT_FLOAT_EQ(q[3].u, 0.25f);
    // A popup of an item the table lacks draws nothing.
    ctx->reset();
    popup.itemIndex = -1;
    popup.draw();
    EXPECT_TRUE(quads().empty());
}

TEST_F(ItemWheelDraw, TheIdentityViewIsSetAgainAfterEveryDraw)
{
    for (i32 state : {CItemWheel::kBuilt, CItemWheel::kIdle, CItemWheel::kGainPopup}) {
        SCOPED_TRACE(state);
        g_screenView->offsetX = g_screenView->offsetY = 7.0f;
        g_screenView->scaleX = g_screenView->scaleY = 3.0f;
        g_screenView->rectX = g_screenView->rectY = 5.0f;
        g_screenView->rectWidth = g_screenView->rectHeight = 9.0f;
        CItemWheel w = wheel(state);
        w.draw();
        if (state == CItemWheel::kBuilt)
            continue; // nothing drawn, nothing set
        EXPECT_EQ(g_screenView->offsetX, 0.0f);
        EXPECT_EQ(g_screenView->offsetY, 0.0f);
        EXPECT_EQ(g_screenView->scaleX, 1.0f);
        EXPECT_EQ(g_screenView->scaleY, 1.0f);
        EXPECT_EQ(g_screenView->rectX, 0.0f);
        EXPECT_EQ(g_screenView->rectY, 0.0f);
        EXPECT_EQ(g_screenView->rectWidth, 960.0f);
        EXPECT_EQ(g_screenView->rectHeight, 544.0f);
    }
}

TEST_F(ItemWheelDraw, OnAZoomedMapTheQuadsAreScaledAndTheIdentityReturns)
{
    g_itemMgr->gain(3001, 1);
    g_mapHolder = new CMapHolder();
    auto map = std::make_shared<CMap>();
    map->camera.zoom = 0.8f;
    g_mapHolder->currentMap = map;
    CItemWheel w = wheel(CItemWheel::kIdle);
    w.draw();
    const auto q = quads();
    ASSERT_EQ(q.size(), 4u);
    // ox = (960 - 768) / 2 = 96: the scale is 960 / 1152.
    EXPECT_NEAR(q[0].width, 128.0f * 960.0f / 1152.0f, 1e-3);
    EXPECT_NEAR(q[3].height, 80.0f * 544.0f / 652.8f, 1e-3); // oy = 54.4
    EXPECT_EQ(g_screenView->scaleX, 1.0f);
    EXPECT_EQ(g_screenView->rectWidth, 960.0f);
}

} // namespace
