// The item list: lists by attribute and order, the cursor over pages and
// short rows, the preselected item, picking, view-only, browse switching and
// an empty list.
#include "flow/support/MenuGameWorld.h"

#include "flow/ItemList/CItemListMenu.h"
#include "framework/GameData/CGameData.h"
#include "world/Item/CItemMgr.h"

namespace {

using namespace menutest;

class ItemList : public MenuGameWorld {
protected:
    void load(const std::vector<tools::ItemRow>& rows) { loadItems(rows); }
    // Items must be loaded before this call, as the constructor builds the lists. The previous
    // screen is ended first, so one test can open several menus in turn.
    void make(i32 list)
    {
        endScreen();
        screen = menu = new CItemListMenu(list);
    }
    // n key items 3001.. in table order, each owned.
    void loadKeyItems(i32 n)
    {
        std::vector<tools::ItemRow> rows;
        // Item number and sort order rise together, so index n of the list holds item 3001 + n and
        // the positions below can be worked out from the number.
        for (i32 i = 0; i < n; ++i) {
            rows.push_back(worldtest::itemRow(u32(3001 + i), 1));
            rows.back().sortOrder = i;
        }
        load(rows);
        for (i32 i = 0; i < n; ++i)
            g_itemMgr->gain(3001 + i, 1);
    }
    // Frames until the cursor takes input again.
    void settle()
    {
        // Eight frames outlast the delay of 6 that a list switch sets.
        for (int i = 0; i < 8; ++i)
            frame();
    }
    CItemListMenu* menu = nullptr;
};

} // namespace

TEST_F(ItemList, ListsHoldCountedRowsByOrderWithTiesInTableOrder)
{
    auto row = [](u32 n, i32 attribute, i32 order, bool notCounted = false) {
        tools::ItemRow r = worldtest::itemRow(n, attribute, 99, notCounted);
        r.sortOrder = order;
        return r;
    };
    // Attribute 1 goes to the key items, 0 to the consumables and 2 to the collection. Among the
    // key items 3003 and 3004 tie at order 2 and precede 3001 at 5; 3006 has order 0 but is left
    // out as not counted. Nothing has been gained, so unowned items are listed too.
    load({row(3001, 1, 5), row(3002, 0, 1), row(3003, 1, 2), row(3004, 1, 2), row(3005, 2, 0), row(3006, 1, 0, true)});
    make(1);
    EXPECT_EQ(menu->keyItems, (std::vector<i32>{3003, 3004, 3001}));
    EXPECT_EQ(menu->consumableItems, (std::vector<i32>{3002}));
    EXPECT_EQ(menu->collectionItems, (std::vector<i32>{3005}));
    EXPECT_EQ(menu->itemCount, 3);
    EXPECT_EQ(menu->state, CItemListMenu::kChoosing);
    make(7);
    EXPECT_EQ(menu->fixedList, -1) << "an unknown list browses";
    EXPECT_EQ(menu->list, 1);
}

TEST_F(ItemList, DownFromTheLastRowTurnsToPageTwoWithTheColumnLimited)
{
    loadKeyItems(31);
    make(1);
    EXPECT_EQ(menu->pageCount, 2);
    EXPECT_EQ(menu->rowCount, 7);
    // A page is 6 rows of 5, so index 28 is 5 * 5 + 3. Page 2 holds only item 3031, so going down
    // cuts the column from 3 to 0.
    menu->preselect(3001 + 28); // row 5, column 3
    EXPECT_EQ(menu->row, 5);
    EXPECT_EQ(menu->column, 3);
    frame(kActionDown);
    EXPECT_EQ(menu->pendingState, CItemListMenu::kTurning);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12}));
    EXPECT_EQ(menu->page, 2);
    EXPECT_EQ(menu->row, 0);
    EXPECT_EQ(menu->column, 0);
    EXPECT_EQ(menu->cursorItem(), 3031);
}

TEST_F(ItemList, RightWrapsInAShortRowAndLocksOnItsLastItem)
{
    loadKeyItems(7); // row 1 holds two items
    make(1);
    menu->preselect(3006);
    ASSERT_EQ(menu->row, 1);
    ASSERT_EQ(menu->column, 0);
    // Cleared so that the 1 below can only come from this move.
    g_padState.repeatLocked = 0;
    frame(kActionRight);
    EXPECT_EQ(menu->column, 1);
    EXPECT_EQ(g_padState.repeatLocked, 1) << "the row's last item stops the auto-repeat";
    settle();
    frame(kActionRight);
    EXPECT_EQ(menu->column, 0) << "past the last item wraps to column 0";
    settle();
    frame(kActionLeft);
    EXPECT_EQ(menu->column, 1) << "left of column 0 wraps to the row's last item";
}

TEST_F(ItemList, PickingAnswersTheItemUnderTheCursorAndViewOnlyOnlyLooks)
{
    // With 30 cells a page, 3035 has index 34 and lies on page 2, row 0, column 4.
    loadKeyItems(40);
    // The popup's item is preselected through the manager, which then forgets it.
    g_menuMgr->itemGainItem = 3035;
    g_menuMgr->openItemMenu(1);
    auto* opened = dynamic_cast<CItemListMenu*>(g_menuMgr->screen);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(g_menuMgr->itemGainItem, -1);
    EXPECT_EQ(opened->page, 2);
    EXPECT_EQ(opened->cursorItem(), 3035);
    EXPECT_EQ(opened->viewOnly, 1);
    // The manager opened this screen, so the test runs the manager's update and clears the input
    // itself, or the key would still count in the next update.
    press(kActionDecide);
    EXPECT_EQ(g_menuMgr->update(), 0) << "view-only: Decide does nothing";
    clearFrameInput();
    EXPECT_TRUE(takeSounds().empty());
    press(kActionCancel);
    EXPECT_EQ(g_menuMgr->update(), 1);
    clearFrameInput();
    EXPECT_EQ(g_menuMgr->pageResult, -1);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{13}));

    // Without an item the first cell is chosen; picking on page 2.
    g_menuMgr->openItemMenu(1);
    opened = dynamic_cast<CItemListMenu*>(g_menuMgr->screen);
    EXPECT_EQ(opened->cursorItem(), 3001);
    EXPECT_EQ(opened->viewOnly, 0);
    opened->preselect(-1);
    // The row counts within the page: 30 + 1 * 5 + 2 gives index 37, which is item 3038.
    opened->page = 2;
    opened->row = 1;
    opened->column = 2;
    press(kActionDecide);
    EXPECT_EQ(g_menuMgr->update(), 1);
    clearFrameInput();
    EXPECT_EQ(g_menuMgr->pageResult, 3038);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{11}));
}

TEST_F(ItemList, AnUnownedItemOrAnEmptyListRefusesThePick)
{
    // Loaded but never gained: the item is listed, yet Decide answers with the refusal sound and
    // leaves the result at 0.
    load({worldtest::itemRow(3001, 1)});
    make(1);
    frame(kActionDecide);
    EXPECT_EQ(g_menuMgr->result, 0);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{14}));
    make(2); // no collection items
    EXPECT_EQ(menu->itemCount, 0);
    EXPECT_EQ(menu->cursorItem(), -1);
    // The key and the click are each refused once, hence two sounds.
    frame(kActionDecide);
    click(100, 100);
    menu->update();
    clearFrameInput();
    EXPECT_EQ(g_menuMgr->result, 0);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{14, 14}));
    frame(kActionDown);
    frame(kActionRight);
    EXPECT_EQ(menu->column, 0);
}

TEST_F(ItemList, BrowseOpensSwitchesListsWithADelayAndClosesThroughItsState)
{
    loadKeyItems(3);
    make(-1);
    EXPECT_EQ(menu->state, CItemListMenu::kOpening);
    frame(); // no animation file: the opening has ended
    frame();
    ASSERT_EQ(menu->state, CItemListMenu::kChoosing);
    struct Case {
        i32 action;
        i32 list;
    } cases[] = {{kActionPageRight, 2}, {kActionPageRight, 0}, {kActionPageLeft, 2}, {kActionPageLeft, 1}};
    // The three lists form a ring: from 1, right goes to 2 and then 0, left goes back to 2 and
    // then 1. No settle() comes between, so the delay holds the cursor but not a further switch.
    for (const Case& c : cases) {
        frame(c.action);
        EXPECT_EQ(menu->list, c.list);
        EXPECT_EQ(menu->inputDelay, 6);
        EXPECT_EQ(takeSounds(), (std::vector<i32>{17}));
    }
    frame(kActionRight);
    EXPECT_EQ(menu->column, 0) << "the cursor waits out the switch";
    settle();
    frame(kActionDecide);
    EXPECT_TRUE(takeSounds().empty()) << "nothing is picked while browsing";
    // Cancel while browsing plays 65 instead of 13 and leaves the result at 0; it becomes 1 only
    // when the next frame enters the closing state.
    frame(kActionCancel);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{65}));
    EXPECT_EQ(g_menuMgr->result, 0);
    frame();
    EXPECT_EQ(menu->state, CItemListMenu::kClosing);
    EXPECT_EQ(g_menuMgr->result, 1);
}
