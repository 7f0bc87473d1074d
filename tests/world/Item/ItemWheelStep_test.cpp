// The item wheel's and the gain popup's frame steps and the owned rows the
// wheel turns between.
#include "../support/ItemTables.h"
#include "../support/WorldTest.h"

#include "framework/WorldInterface/CItemWheel.h"

#include <gtest/gtest.h>

using namespace worldtest;

namespace {

class ItemWheelStep : public WorldTest {
protected:
    // Rows 3001 (owned), 3002 (none), 3003 (owned), 3004 (owned), 3005 (not counted).
    void SetUp() override
    {
        WorldTest::SetUp();
        writeData("ItemDataBase.dat", itemTable({itemRow(3001, 0), itemRow(3002, 0), itemRow(3003, 0),
                                          itemRow(3004, 0), itemRow(3005, 0, 1, true)}));
        g_itemMgr->loadItemDataBase();
        ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
        g_itemMgr->initItems();
        for (i32 n : {3001, 3003, 3004, 3005})
            g_itemMgr->gain(n, 1);
    }
};

TEST_F(ItemWheelStep, OpeningRisesEighteenPixelsToFullAlphaInSixFrames)
{
    auto player = putMainPlayer();
    player->x = 500.0f;
    player->y = 300.0f;
    player->scrollX = 100.0f;
    player->scrollY = 50.0f;
    player->cameraOffsetX = 3.0f;
    player->shakeY = 2.0f;
    CItemWheel wheel(0, 0, 0);
    wheel.state = CItemWheel::kOpening;
    for (int frame = 1; frame <= 6; ++frame) {
        wheel.update();
        if (frame < 6)
            EXPECT_EQ(wheel.state, CItemWheel::kOpening);
    }
    EXPECT_EQ(wheel.state, CItemWheel::kIdle);
    EXPECT_EQ(wheel.alpha, 255);
    EXPECT_EQ(wheel.frame, 0);
    EXPECT_EQ(wheel.offset.y, -18.0f);
    EXPECT_EQ(wheel.position.x, 403.0f);
    EXPECT_EQ(wheel.position.y, 252.0f - 18.0f);

    wheel.close();
    for (int frame = 1; frame <= 6; ++frame)
        wheel.update();
    EXPECT_EQ(wheel.state, CItemWheel::kFinished);
    EXPECT_EQ(wheel.offset.y, 0.0f);
    wheel.close(); // only an idle ring closes
    EXPECT_EQ(wheel.state, CItemWheel::kFinished);
}

TEST_F(ItemWheelStep, WithoutAMainPlayerTheVelocityAccumulates)
{
    CItemWheel popup(100, 200, 0);
    popup.state = CItemWheel::kGainPopup;
    popup.offset = {0, -80.0f, 0};
    popup.alpha = 255;
    popup.update();
    EXPECT_EQ(popup.position.y, 200.0f - 10.0f - 80.0f);
    popup.update();
    EXPECT_EQ(popup.position.y, 200.0f - 10.0f - 80.0f + 4.5f - 80.0f);
}

TEST_F(ItemWheelStep, APopupFadesFromFrame24AndFinishesAt36)
{
    putMainPlayer();
    CItemWheel popup(0, 0, 0);
    popup.state = CItemWheel::kGainPopup;
    popup.alpha = 255;
    for (int frame = 1; frame <= 35; ++frame)
        popup.update();
    EXPECT_EQ(popup.alpha, 255 - 20 * 12);
    EXPECT_EQ(popup.state, CItemWheel::kGainPopup);
    popup.update();
    EXPECT_EQ(popup.state, CItemWheel::kFinished);
}

TEST_F(ItemWheelStep, ARollChangesTheSelectionWhenItsSixthFramePasses)
{
    putMainPlayer();
    CItemWheel wheel(0, 0, 0);
    wheel.state = CItemWheel::kRollingRight;
    wheel.selection = 0;
    for (int frame = 1; frame <= 5; ++frame) {
        wheel.update();
        EXPECT_EQ(wheel.rotation, 6 * frame);
        EXPECT_EQ(wheel.selection, 0);
    }
    wheel.update();
    EXPECT_EQ(wheel.state, CItemWheel::kIdle);
    EXPECT_EQ(wheel.rotation, 0);
    EXPECT_EQ(wheel.selection, 3); // the owned row before row 0, cyclically
    wheel.state = CItemWheel::kRollingLeft;
    for (int frame = 1; frame <= 6; ++frame)
        wheel.update();
    EXPECT_EQ(wheel.selection, 0);
    // The bob toggles every 16 frames in the idle and rolling states.
    EXPECT_EQ(wheel.blinkState, 0);
    for (int frame = 0; frame < 4; ++frame)
        wheel.update();
    EXPECT_EQ(wheel.blinkCounter, 0);
    EXPECT_EQ(wheel.blinkState, 12);
}

TEST_F(ItemWheelStep, OwnedRowsWalkCyclicallyFromTheSelection)
{
    struct Case {
        i32 selection;
        i32 attribute;
        i32 next;
        i32 previous;
    };
    const Case cases[] = {
        {0, -1, 2, 3},
        {2, -1, 3, 0},
        {3, -1, 0, 2},
        {1, -1, 3, 0}, // an unowned selection: the walk starts at the next owned row
        {99, -1, 2, 3}, // beyond the table: from row 0
        {-5, -1, 2, 3},
        {2, 1, 2, 2},   // no row of attribute 1: the selection stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        g_itemMgr->wheelAttribute = c.attribute;
        CItemWheel wheel(0, 0, 0);
        wheel.selection = c.selection;
        EXPECT_EQ(wheel.nextOwnedIndex(), c.next);
        EXPECT_EQ(wheel.previousOwnedIndex(), c.previous);
    }
    g_itemMgr->recordCount = 0;
    CItemWheel none(0, 0, 0);
    none.selection = 4;
    EXPECT_EQ(none.nextOwnedIndex(), 4);
    EXPECT_EQ(none.previousOwnedIndex(), 4);
}

} // namespace
