/*
 * Runs the VwItem, VwConsume and related page calls in a small item world and checks the reported
 * numbers, the stored counts, the message windows and the menu manager's fields. The fixture adds
 * a menu manager, a consumable table and a string list to the item world it inherits. Script calls
 * reach the managers through globals, while the tests inspect the same objects through the
 * fixture's own pointers. Gains branch by category: consumables queue a counter in the script
 * manager, key and collection items use a text window and a popup timer.
 */
#include "ScriptApiRows.h"
#include "ScriptItemWorld.h"

#include "world/support/ItemTables.h"

#include "flow/Menu/CMenuMgr.h"
#include "framework/Data/CItemConsumeDataBase.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "writers/TableWriter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace scriptapitest;

namespace {

constexpr i32 kStone = 3001;    // consumable, at most 5
constexpr i32 kSalt = 3003;     // consumable
constexpr i32 kLamp = 3100;     // key item, at most 1
constexpr i32 kNameless = 3150; // key item without a name in the string list
constexpr i32 kShell = 3200;    // collection item
constexpr i32 kLetter = 3300;   // key item without a count

// The item world with the menu manager: the item table in number order (by
// row: 0 stone, 1 salt, 2 lamp, 3 nameless, 4 shell, 5 letter), the
// consumable table of the stone and the salt, and a string list with the
// names and the "gained" line.
class ItemFunctions : public ::testing::Test, protected ScriptItemWorld {
protected:
    // The second argument of a row is the category: 0 consumable, 1 key item, 2 collection item.
    // Row order matters, because the calls that work by index and the equipped index count rows
    // from 0.
    ItemFunctions()
        : ScriptItemWorld({worldtest::itemRow(kStone, 0, 5), worldtest::itemRow(kSalt, 0),
                           worldtest::itemRow(kLamp, 1, 1), worldtest::itemRow(kNameless, 1),
                           worldtest::itemRow(kShell, 2), worldtest::itemRow(kLetter, 1, 1, true)})
    {
    }
    void SetUp() override
    {
        // Stops the test at once if the table did not load all six rows; the index checks, such as
        // 6 for one past the end, rely on that count.
        ASSERT_EQ(items->recordCount, 6);
        menus = std::make_unique<CMenuMgr>();
        g_menuMgr = menus.get();
        // The stone gets throw distance 400, gather 1 and delete frames 90; the salt gets 250, -2
        // and 0. The bytes are a member, so they outlive this function.
        consumeBytes = tools::writeTable(16, {tools::ItemConsumeRow{u32(kStone), 400, 1, 90}.record(),
                                              tools::ItemConsumeRow{u32(kSalt), 250, -2, 0}.record()});
        consumes = std::make_unique<CItemConsumeDataBase>();
        consumes->onLoaded(consumeBytes.data(), u32(consumeBytes.size()), "ItemConsumeDataBase.dat", nullptr);
        // onLoaded is called directly on bytes in memory, and the loaded flag is set by hand
        // before the table is attached to the item manager.
        consumes->loaded = 1;
        items->consumeTable = consumes.get();
        // 3150 is left out on purpose of the test that shows a notice without a name. Entry 10025
        // supplies the second line of the notice.
        world->setStringList(0, {{u32(kStone), "stone"}, {u32(kLamp), "lamp"}, {u32(kShell), "shell"},
                                 {10025, "was obtained"}});
    }
    void TearDown() override
    {
        // The item manager belongs to the base class and outlives this fixture's members, so its
        // pointer to the table is cleared before the table is destroyed.
        items->consumeTable = nullptr;
        g_menuMgr = nullptr;
        menus.reset();
    }

    CMessageWindowMgr& windows() { return world->windows(); }

    std::unique_ptr<CMenuMgr> menus;
    std::vector<std::uint8_t> consumeBytes;
    std::unique_ptr<CItemConsumeDataBase> consumes;
};

} // namespace

TEST_F(ItemFunctions, AKeyItemsGainShowsItsNoticeAndPopupEvenAtItsMaximum)
{
    struct Case {
        const char* name;
        const char* call;
        i32 item;
        const char* itemName;
        i32 textFrames;  // the window's frames at 60 a second; -1 no window
        i32 popupFrames; // the popup's timer; 0 none
    };
    // Frames are doubled: 15 gives 30 and 10 gives 20, while 0 gives 240. The last argument does
    // not set the popup's time in these rows: 3 with 10 frames gives 20, not 6, and 0 with 15
    // frames gives 30. A value of -1 suppresses the popup.
    for (const Case c : {
             Case{"at its maximum, frames 0 and no popup argument", "VwItemGain(3100, 1, 1, 0)", kLamp, "lamp", 240,
                  240},
             Case{"popup -1", "VwItemGain(3100, 1, 1, 15, -1)", kLamp, "lamp", 30, 0},
             Case{"no text", "VwItemGain(3100, 1, 0, 15, 0)", kLamp, "lamp", -1, 30},
             Case{"a collection item", "VwItemGain(3200, 1, 2, 10, 3)", kShell, "shell", 20, 20},
         }) {
        SCOPED_TRACE(c.name);
        // The lamp already stands at its maximum of 1, so its count cannot rise, yet the call has
        // to report 1 and show the notice.
        items->setNum(kLamp, 1, false);
        menus->itemGainTimer = 0;
        menus->itemGainItem = -1;
        // A window of an earlier message goes.
        const char* earlier[] = {"earlier", nullptr};
        // It has to be gone after the call even in the row without text, where the window list is
        // expected to be empty.
        windows().createTextWindowWithLines(0, 0.0f, 1.0f, 1.0f, 100, false, false, earlier, 0.0f, 0.0f);
        EXPECT_EQ(number(c.call), 1);
        EXPECT_EQ(items->getNum(kLamp), 1);
        EXPECT_EQ(menus->itemGainTimer, c.popupFrames);
        // The item is noted even when the popup is suppressed and its timer stays 0.
        EXPECT_EQ(menus->itemGainItem, c.item);
        EXPECT_TRUE(g_scriptMgr->itemGains.empty());
        if (c.textFrames < 0) {
            EXPECT_TRUE(windows().textWindows.empty());
            continue;
        }
        // A fatal check, because the lines below index the first window.
        ASSERT_EQ(windows().textWindows.size(), 1u);
        const CTextWindow& w = windows().textWindows[0];
        EXPECT_EQ(w.font, windows().fonts[1].get());
        EXPECT_EQ(w.displayTime, c.textFrames);
        EXPECT_EQ(w.y, 450.0f);
        EXPECT_EQ(w.x, 0.0f);
        EXPECT_EQ(w.centred, 1);
        EXPECT_EQ(w.animated, 0);
        ASSERT_EQ(w.lines.size(), 2u);
        EXPECT_STREQ(w.lines[0].text, c.itemName);
        EXPECT_STREQ(w.lines[1].text, "was obtained");
        windows().clear();
    }

    // A name the string list lacks leaves the "gained" line alone.
    EXPECT_EQ(number("VwItemGain(3150, 1, 1, 0)"), 1);
    // The loop cleared its windows, so this one comes from the call for 3150 alone.
    ASSERT_EQ(windows().textWindows.size(), 1u);
    ASSERT_EQ(windows().textWindows[0].lines.size(), 1u);
    EXPECT_STREQ(windows().textWindows[0].lines[0].text, "was obtained");
}

TEST_F(ItemFunctions, AConsumablesGainPushesTheChangeAndQueuesItsCounter)
{
    // The reported number is the real change, the queued counter the count asked for. From 0, a
    // gain of 3 gives 3 and 3; a further 4 stops at 5, so it reports 2 and queues 4.
    EXPECT_EQ(number("VwItemGain(3001, 3, 1, 0)"), 3);
    ASSERT_EQ(g_scriptMgr->itemGains.size(), 1u);
    EXPECT_EQ(g_scriptMgr->itemGains.back().count, 3);
    // Capped at 5: the change, and the counter shows the count asked for.
    EXPECT_EQ(number("VwItemGain(3001, 4, 1, 0)"), 2);
    ASSERT_EQ(g_scriptMgr->itemGains.size(), 2u);
    EXPECT_EQ(g_scriptMgr->itemGains.back().count, 4);
    // At the maximum: 0, and no counter of 0 while one of the item shows.
    EXPECT_EQ(number("VwItemGain(3001, 1, 1, 0)"), 0);
    EXPECT_EQ(g_scriptMgr->itemGains.size(), 2u);
    // With the queue emptied, the same gain of nothing does queue a counter of 0, so it was the
    // counter already showing that held it back before.
    g_scriptMgr->clearItemGains();
    EXPECT_EQ(number("VwItemGain(3001, 1, 1, 0)"), 0);
    ASSERT_EQ(g_scriptMgr->itemGains.size(), 1u);
    EXPECT_EQ(g_scriptMgr->itemGains.back().count, 0);
    // No notice, window or popup for a consumable.
    EXPECT_TRUE(windows().textWindows.empty());
    EXPECT_EQ(menus->itemGainTimer, 0);
    EXPECT_EQ(menus->itemGainItem, -1);
    EXPECT_EQ(items->getNum(kStone), 5);

    // An item without a record: 0 and nothing shown.
    g_scriptMgr->clearItemGains();
    EXPECT_EQ(number("VwItemGain(4000, 1, 1, 0)"), 0);
    EXPECT_TRUE(g_scriptMgr->itemGains.empty());
    EXPECT_TRUE(windows().textWindows.empty());
    EXPECT_EQ(menus->itemGainTimer, 0);
    EXPECT_EQ(menus->itemGainItem, -1);

    // Without a notice at all.
    EXPECT_EQ(number("VwItemGainNoMessage(3003, 7)"), 7);
    // A key item, which would otherwise open a window and set the popup's item, stays silent
    // through this call.
    EXPECT_EQ(number("VwItemGainNoMessage(3100, 1)"), 1);
    EXPECT_TRUE(g_scriptMgr->itemGains.empty());
    EXPECT_TRUE(windows().textWindows.empty());
    EXPECT_EQ(menus->itemGainItem, -1);
}

TEST_F(ItemFunctions, CountsAreReadAndWrittenForTheCurrentProtagonist)
{
    // The stone goes to 4 and is consumed once, leaving 3. The call for item -1 has no effect, and
    // 9 lamps are cut to 1.
    world->run("VwItemSetNum(3001, 4) VwItemSetNum(3003, -6) VwItemSetNum(3200, 2) VwItemSetNum(-1, 3) "
               "VwItemConsume(3001) VwItemSetNum(3100, 9)");
    EXPECT_EQ(items->getNum(kStone), 3);
    EXPECT_EQ(items->getNum(kSalt), -6); // a negative count is kept
    EXPECT_EQ(items->getNum(kLamp), 1);  // capped
    // Index 6 is one past the last row and gives 0, as -1 does. The total of category 0 adds the
    // negative count as it is: 3 + -6 = -3. Category 1 holds just the one lamp, category 2 the two
    // shells.
    expectReport(world->run("TestReport(VwItemGetNum(3001), VwItemGetNum(3003), VwItemGetNum(-1), "
                            "VwItemGetNumByIndex(0), VwItemGetNumByIndex(1), VwItemGetNumByIndex(-1), "
                            "VwItemGetNumByIndex(6), VwItemGetNumByIndex(5), "
                            "VwItemGetTotalNum(-1), VwItemGetTotalNum(0), VwItemGetTotalNum(1), "
                            "VwItemGetTotalNum(2), VwItemGetTotalNum(3))")
                     .front(),
                 {num(3), num(-6), num(0), num(3), num(-6), num(0), num(0), num(0), num(0), num(-3), num(1),
                  num(2), num(0)});
    // Consuming stops at 0.
    world->run("VwItemConsume(3200) VwItemConsume(3200) VwItemConsume(3200)");
    EXPECT_EQ(items->getNum(kShell), 0);

    // The other protagonist has counts of its own.
    characters->playerGroup = 1;
    // The counts above were written before the group was changed, and group 1 sees none of them.
    // Group 2 still reads 3 afterwards, so the 2 written under group 1 went to a separate count.
    EXPECT_EQ(number("VwItemGetNum(3001)"), 0);
    world->run("VwItemSetNum(3001, 2)");
    characters->playerGroup = 2;
    EXPECT_EQ(number("VwItemGetNum(3001)"), 3);
}

TEST_F(ItemFunctions, TheEquippedItemIsReadOnlyInsideTheTable)
{
    items->setNum(kStone, 2, false);
    items->setNum(kLetter, 1, false);
    struct Case {
        i32 equipped;
        double count, id;
    };
    // Row 5 is the letter: its id is reported, but its count reads 0 although it was set to 1
    // above. Index 6 is just past the table and 1 << 30 far past it; both must be refused as -1
    // is.
    for (const Case c : {Case{-1, 0, -1}, Case{0, 2, kStone}, Case{5, 0, kLetter}, Case{6, 0, -1},
                         Case{1 << 30, 0, -1}}) {
        SCOPED_TRACE(c.equipped);
        items->equippedIndex = c.equipped;
        expectReport(world->run("TestReport(VwItemCheckItemNum(), VwItemGetEquipItemId())").front(),
                     {num(c.count), num(c.id)});
    }
}

TEST_F(ItemFunctions, GotFlagsAnswerForTheProtagonistNowPlayedUntilMerged)
{
    characters->playerGroup = 1;
    // The gain runs for group 1 without text or popup. Group 2 sees neither flag nor count until
    // VwItemIntegratePlayerItem carries them over.
    world->run("VwItemGain(3100, 1, 0, 0, -1)");
    EXPECT_EQ(number("VwItemIsItemGet(3100)"), 1);
    characters->playerGroup = 2;
    EXPECT_EQ(number("VwItemIsItemGet(3100)"), 0);
    EXPECT_EQ(number("VwItemGetNum(3100)"), 0);
    world->run("VwItemIntegratePlayerItem()");
    EXPECT_EQ(number("VwItemIsItemGet(3100)"), 1);
    EXPECT_EQ(number("VwItemGetNum(3100)"), 1);
    // The byte as stored; an item without a record has no flag.
    g_gameData->flags->set(20000 + kSalt, 1);
    EXPECT_EQ(number("VwItemIsItemGet(3003)"), 1);
    g_gameData->flags->set(20000 + 4000, 1);
    EXPECT_EQ(number("VwItemIsItemGet(4000)"), 0);
}

TEST_F(ItemFunctions, PartSetsTalismansAndTheConsumableTable)
{
    // The numbers lie on both sides of each limit: puzzle parts run from 3347 to 3356 and robot
    // parts from 3110 to 3114, ends included.
    expectReport(world->run("TestReport(VwItemIsPuzzleParts(3346), VwItemIsPuzzleParts(3347), "
                            "VwItemIsPuzzleParts(3356), VwItemIsPuzzleParts(3357), VwItemIsRobotParts(3109), "
                            "VwItemIsRobotParts(3110), VwItemIsRobotParts(3114), VwItemIsRobotParts(3115))")
                     .front(),
                 {num(0), num(1), num(1), num(0), num(0), num(1), num(1), num(0)});

    struct Case {
        i32 talisman;
        u8 dogFlag;
        double dog, light45;
    };
    // The light time is doubled, 45 to 90, and talisman 4 doubles it again to 180. The dog counts
    // as taken with talisman 7 or with flag 20 set; either is enough.
    for (const Case c : {Case{0, 0, 0, 90}, Case{4, 0, 0, 180}, Case{7, 0, 1, 90}, Case{0, 1, 1, 90}}) {
        SCOPED_TRACE(c.talisman);
        characters->equipTalisman = c.talisman;
        g_gameData->flags->set(20, c.dogFlag);
        expectReport(world->run("TestReport(VwItemGetEquipTalismanNo(), VwItemIsTakingDog(), "
                                "VwItemGetFireFlyLightTime(45))")
                         .front(),
                     {num(c.talisman), num(c.dog), num(c.light45)});
    }

    // As stored: the delete frames are not scaled, a gather of -2 is none.
    expectReport(world->run("TestReport(VwConsumeGetDatabaseThrowDistance(3001), VwConsumeGetDatabaseIsGather(3001), "
                            "VwConsumeGetDatabaseDeleteFlame(3001), VwConsumeGetDatabaseThrowDistance(3003), "
                            "VwConsumeGetDatabaseIsGather(3003), VwConsumeGetDatabaseThrowDistance(3002), "
                            "VwConsumeGetDatabaseIsGather(3002), VwConsumeGetDatabaseDeleteFlame(3002))")
                     .front(),
                 {num(400), num(1), num(90), num(250), num(0), num(0), num(0), num(0)});
}

TEST_F(ItemFunctions, PageOpenersPostTheirPageAndForgetThePopupsItem)
{
    struct Case {
        const char* call;
        i32 page;
    };
    for (const Case c : {Case{"VwItemUseItemPageOpen()", 0}, Case{"VwItemKeyItemPageOpen()", 1},
                         Case{"VwItemCollectionItemPageOpen()", 2}, Case{"VwOpenEquipTalisman()", 4}}) {
        SCOPED_TRACE(c.call);
        // Both fields start with values the call has to change, so a page left from the previous
        // row cannot pass for the new one.
        menus->itemGainItem = kLamp;
        menus->itemPageRequest = -1;
        world->run(c.call);
        EXPECT_EQ(menus->itemPageRequest, c.page);
        EXPECT_EQ(menus->itemGainItem, -1);
    }
    // Both result calls read this one field, so they report the same number.
    menus->pageResult = 3100;
    expectReport(world->run("TestReport(VwItemGetItemPageResult(), VwMapGetJizoWarpResult())").front(),
                 {num(3100), num(3100)});

    // The popup by itself, in script frames, and its end.
    world->run("VwItemGainDraw(15)");
    EXPECT_EQ(menus->itemGainTimer, 30);
    world->run("VwItemGainDrawDelete()");
    EXPECT_EQ(menus->itemGainTimer, 0);
}

TEST_F(ItemFunctions, WithoutTheManagersNothingIsTouchedAndTheDefaultsArePushed)
{
    // Only the globals are cleared; the objects stay alive in the fixture, which is how the checks
    // below can see that nothing was written to them.
    g_itemMgr = nullptr;
    g_menuMgr = nullptr;
    g_charMgr = nullptr;
    world->run("VwItemSetNum(3001, 2) VwItemConsume(3001) VwItemGainDraw(5) VwItemUseItemPageOpen()");
    // Most defaults are 0, but the equipped item and the page result give -1, and the light time
    // is still doubled from 45 to 90.
    expectReport(world->run("TestReport(VwItemGain(3100, 1, 1, 0), VwItemGetNum(3001), VwItemGetEquipItemId(), "
                            "VwItemIsItemGet(3100), VwItemGetTotalNum(-1), VwConsumeGetDatabaseThrowDistance(3001), "
                            "VwItemGetItemPageResult(), VwItemGetFireFlyLightTime(45))")
                     .front(),
                 {num(0), num(0), num(-1), num(0), num(0), num(0), num(-1), num(90)});
    EXPECT_EQ(items->getNum(kStone), 0);
    EXPECT_EQ(menus->itemPageRequest, -1);
    EXPECT_EQ(menus->itemGainTimer, 0);
    // Put back by hand for whatever runs after the test body. An ASSERT placed directly in this
    // body above would skip these lines when it fails.
    g_itemMgr = items.get();
    g_menuMgr = menus.get();
    g_charMgr = characters.get();
}
