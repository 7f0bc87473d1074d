// The item-gain popup: its count at the frame rate, the cut-scene freeze,
// the language's animation, the missing file, and the item page it asks for.
#include "flow/support/MenuTestWorld.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Pixie/PixieInstance.h"
#include "framework/Data/Language.h"
#include "framework/ScriptMgr/CScriptMgr.h"

#include <limits>

namespace {

using namespace menutest;

// Drives the popup through the global menu manager: startItemGain turns a frame count into a timer
// and makes the instance, and updateItemGain counts the timer down and lets the instance go. The
// fixture sets the three globals the tests vary, which are the frame rate, the language and the
// script manager's cut-scene state. The popup's animation file is not loaded by default, so a test
// that expects an instance must call loadPopup before startItemGain.
class ItemGain : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        g_frameRate = 60;
        g_language = 1;
        g_scriptMgr = new CScriptMgr;
    }
    void TearDown() override
    {
        // The script manager goes before the base fixture is torn down, and its global is emptied
        // so that no later test finds the deleted object.
        delete g_scriptMgr;
        g_scriptMgr = nullptr;
        g_language = 0;
        MenuWorld::TearDown();
    }
    void loadPopup() { loadAnimationFile(6110, menuAnimationFile("6110", {{1000, 4}, {1001, 4}})); }
    static void setCutScene(bool running)
    {
        g_scriptMgr->demoState = running ? CScriptMgr::kDemoRunning : CScriptMgr::kDemoIdle;
    }
};

} // namespace

TEST_F(ItemGain, CountsTheFramesAtTheFrameRateAndEndsOnTheUpdateThatFindsZero)
{
    loadPopup();
    // The timer is frames x rate / 30 in whole numbers: 3 x 60 / 30 = 6, 3 x 30 / 30 = 3, and 7 x
    // 50 / 30 = 11.67, cut to 11. Zero frames still make an instance, which the first update then
    // removes.
    struct Case {
        u32 rate;
        i32 frames;
        i32 timer;
    } cases[] = {{60, 3, 6}, {30, 3, 3}, {50, 7, 11}, {60, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate * 100 + c.frames);
        g_frameRate = c.rate;
        g_menuMgr->startItemGain(c.frames);
        EXPECT_EQ(g_menuMgr->itemGainTimer, c.timer) << "frames x rate / 30, truncated";
        ASSERT_TRUE(g_menuMgr->itemGainAnim);
        EXPECT_EQ(g_menuMgr->itemGainAnim->enabled, 1);
        EXPECT_FLOAT_EQ(g_menuMgr->itemGainAnim->x, 480.0f);
        EXPECT_FLOAT_EQ(g_menuMgr->itemGainAnim->y, 272.0f);
        // Exactly c.timer updates bring the count to 0 with the instance still there; it takes one
        // more update to drop it.
        for (i32 i = 0; i < c.timer; ++i)
            g_menuMgr->updateItemGain();
        EXPECT_EQ(g_menuMgr->itemGainTimer, 0);
        EXPECT_TRUE(g_menuMgr->itemGainAnim) << "the instance lives until the update that finds 0";
        g_menuMgr->updateItemGain();
        EXPECT_FALSE(g_menuMgr->itemGainAnim);
    }
}

TEST_F(ItemGain, FramesWhoseProductLeavesIntsRangeHoldTheTimerAtItsEnd)
{
    g_frameRate = 60;
    // At rate 60 the count is doubled, so either end of i32 would overflow. The result has to stop
    // at the same end rather than wrap round to the other sign.
    g_menuMgr->startItemGain(std::numeric_limits<i32>::max());
    EXPECT_EQ(g_menuMgr->itemGainTimer, std::numeric_limits<i32>::max());
    g_menuMgr->startItemGain(std::numeric_limits<i32>::min());
    EXPECT_EQ(g_menuMgr->itemGainTimer, std::numeric_limits<i32>::min());
    g_menuMgr->updateItemGain(); // a negative timer never counts down
    EXPECT_EQ(g_menuMgr->itemGainTimer, std::numeric_limits<i32>::min());
}

TEST_F(ItemGain, TheLanguageChoosesTheAnimation)
{
    loadPopup();
    for (u8 language : {u8(1), u8(0)}) {
        g_language = language;
        g_menuMgr->startItemGain(10);
        EXPECT_EQ(g_menuMgr->itemGainAnim->animationId, language == 1 ? 1000u : 1001u);
    }
}

TEST_F(ItemGain, ACutSceneFreezesTheCountAndHidesAPopupStartedInIt)
{
    loadPopup();
    setCutScene(true);
    g_menuMgr->startItemGain(2);
    EXPECT_EQ(g_menuMgr->itemGainAnim->enabled, 0);
    for (int i = 0; i < 10; ++i)
        g_menuMgr->updateItemGain();
    // Two frames at rate 60 gave 4, and ten updates inside the cut-scene took nothing off it.
    EXPECT_EQ(g_menuMgr->itemGainTimer, 4);
    EXPECT_EQ(g_menuMgr->itemGainAnim->enabled, 0);
    setCutScene(false);
    // The first update after the cut-scene does both jobs at once: it shows the popup and counts 4
    // down to 3.
    g_menuMgr->updateItemGain();
    EXPECT_EQ(g_menuMgr->itemGainAnim->enabled, 1);
    EXPECT_EQ(g_menuMgr->itemGainTimer, 3);

    // One already showing keeps showing with its count held.
    setCutScene(true);
    g_menuMgr->updateItemGain();
    EXPECT_EQ(g_menuMgr->itemGainAnim->enabled, 1);
    EXPECT_EQ(g_menuMgr->itemGainTimer, 3);
}

TEST_F(ItemGain, WithoutThePopupFileTheTimerAndItemStillWork)
{
    // Set before the start, to show that neither starting nor counting changes the item.
    g_menuMgr->itemGainItem = 7;
    g_menuMgr->startItemGain(5);
    EXPECT_FALSE(g_menuMgr->itemGainAnim);
    EXPECT_EQ(g_menuMgr->itemGainTimer, 10);
    EXPECT_EQ(g_menuMgr->itemGainItem, 7);
    g_menuMgr->updateItemGain();
    EXPECT_EQ(g_menuMgr->itemGainTimer, 9);
    g_menuMgr->drawItemGain(); // nothing to draw
    // Without an item table the popup's item asks for no page.
    g_menuMgr->selectItemKind();
    EXPECT_EQ(g_menuMgr->itemPageRequest, -1);
    EXPECT_EQ(g_menuMgr->itemGainTimer, 9);
}
