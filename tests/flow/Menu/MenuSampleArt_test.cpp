// The sample data holds what the pause menu, the item list, the diary, the
// talisman screen and the statue map show: every animation of every state
// in both languages and for both protagonists, the places the screens read
// from their animations, and their texts.
#include "flow/support/MenuGameWorld.h"
#include "flow/support/SampleFiles.h"

#include "Pixie/PixieInstance.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/MapMenu/CMapMenu.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Pause/CPauseMenu.h"
#include "flow/Talisman/CTalismanMenu.h"
#include "framework/Data/StringLists.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Character/CCharacter.h"
#include "world/Item/ItemRecord.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"

#include <string>

namespace {

using namespace menutest;

// Runs the real menu screens against the sample data files and checks that what they show can be
// found there. SetUp loads the four animation files and the string lists; each test then goes
// through languages and protagonist groups, or talismans, and steers a screen with run and
// runUntil. These call the screen's update directly, so the manager does not end the screen when
// it writes a result. Language, group and talisman are set before a screen is built.
class MenuSampleArt : public MenuGameWorld {
protected:
    void SetUp() override
    {
        MenuGameWorld::SetUp();
        g_mapMgr = new CMapMgr();
        g_mapMgr->mapId = 1000;
        // Each file is checked for being empty before it is loaded, so sample data that was not
        // built is reported by file name and not as a screen without art.
        for (i32 number : {6010, 6020, 6021, 6040}) {
            const std::string name = "ch" + std::to_string(number) + ".pxd";
            const std::vector<u8> bytes = sampleFile(name.c_str());
            ASSERT_FALSE(bytes.empty()) << name << ": the sample data is built with the tree";
            loadAnimationFile(number, bytes);
        }
        for (const char* name : kStringListFileNames)
            writeData(name, sampleFile(name));
        loadStringLists();
        // Waits for either outcome, so a failed load ends the wait and is then reported by the
        // check below.
        ASSERT_TRUE(stepUntil([] { return stringListsLoaded() || stringListsFailed(); }));
        ASSERT_TRUE(stringListsLoaded());
    }
    void TearDown() override
    {
        // The menu manager is reset first, while the map manager and everything the base fixture
        // holds still exist.
        g_menuMgr->reset();
        MenuGameWorld::TearDown();
        delete g_mapMgr;
        g_mapMgr = nullptr;
        // Both list pointers are emptied, so the next test starts without strings until it has
        // loaded its own.
        g_stringLists[0] = g_stringLists[1] = nullptr;
    }
    // Every shown instance shows an animation of the file; `blank` may show
    // none (the talisman board before its first choosing page).
    template <size_t N>
    static void expectShownExist(const RefPtr<PixieInstance> (&anims)[N], const std::string& where, size_t blank = N)
    {
        // Empty and hidden instances are passed over. The default for blank is N, one past the
        // last index, so then no shown instance is excused.
        for (size_t i = 0; i < N; ++i)
            if (anims[i] && anims[i]->enabled && i != blank)
                EXPECT_NE(anims[i]->animationId, 0u) << where << ": instance " << i;
    }
    static bool hasText(u32 id) { return getString(id) != nullptr; }
    // One frame of the screen and its animations.
    void run(CMenuScreen& s, i32 action = -1)
    {
        if (action >= 0)
            press(action);
        // Zeroed before each update, so a result of 1 seen afterwards was written by the screen in
        // this frame and is not left over from an earlier one.
        g_menuMgr->result = 0;
        s.update();
        animationFrame();
        clearFrameInput();
        // Cleared with the frame's input, so that a lock left by one press cannot swallow the
        // press of the next run.
        g_padState.repeatLocked = 0;
    }
    // Runs frames until done answers true, checking the art after each one, so an animation
    // missing in the middle of a transition is caught too. If done already holds, no frame is run.
    // After 80 frames it gives up and fails with the given place. The default blank lies beyond
    // any index, so no instance is excused.
    template <typename Screen, typename Done>
    void runUntil(Screen& s, Done done, const std::string& where, size_t blank = size_t(-1))
    {
        for (int i = 0; i < 80 && !done(); ++i) {
            run(s);
            expectShownExist(s.anims, where, blank);
        }
        ASSERT_TRUE(done()) << where;
    }
};

TEST_F(MenuSampleArt, ThePauseMenuShowsItsPagesQuestionAndMarker)
{
    // Both languages' minimap pictures are put in place and loaded before a menu opens, since the
    // loop below switches between the languages.
    for (const char* name : {"ui_minimap_1.tga", "ui_minimap_1_en.tga"}) {
        writeData(name, sampleFile(name));
        auto* t = new CTextureFile(nextDataId++);
        ASSERT_TRUE(g_resourceMgr->request(name, t));
        ASSERT_TRUE(stepUntil([&] { return t->loaded != 0 || t->failed(); }));
    }
    auto hero = std::make_shared<CCharacter>(VW_CHARACTER_TYPE_PLAYER, 0);
    hero->x = 40000;
    hero->y = 8000;
    g_charMgr->mainPlayer = hero;
    g_gameData->flags->set(10500, 1);
    for (u8 language : {0, 1})
        for (i32 group : {1, 2})
            for (i32 talisman : {0, 1, 8}) {
                const std::string where = "language " + std::to_string(language) + " group " +
                                          std::to_string(group) + " talisman " + std::to_string(talisman);
                g_language = language;
                g_charMgr->playerGroup = group;
                g_charMgr->equipTalisman = talisman;
                // Each round opens a new pause screen, and the open ends the one left from the
                // round before. The reference taken below is therefore good for this round only.
                g_menuMgr->openPauseMenu();
                auto& menu = *dynamic_cast<CPauseMenu*>(g_menuMgr->screen);
                // Read before the first update, so opening alone must already have found the place
                // in the animation.
                EXPECT_GT(menu.hintY, 0.0f) << where << ": the hint's place";
                run(menu);
                expectShownExist(menu.anims, where + " top");
                // The marker is shown for group 2 and hidden for group 1, whatever the language
                // and the talisman.
                EXPECT_EQ(menu.anims[3]->enabled, group == 2) << where << ": the marker";
                // Revert brings up the quit question, Left moves to yes, and Cancel leaves the
                // question without quitting, so the same screen can go on to its menu page.
                run(menu, kActionRevert);
                expectShownExist(menu.anims, where + " quit question");
                run(menu, kActionLeft);
                expectShownExist(menu.anims, where + " quit question on yes");
                run(menu, kActionCancel);
                run(menu, kActionMenu);
                runUntil(menu, [&] { return menu.state == PAUSE_MENU_STATE_MENU; }, where + " menu page");
                for (i32 item = 0; item < 3; ++item) {
                    run(menu, kActionDown);
                    expectShownExist(menu.anims, where + " menu cursor");
                }
                run(menu, kActionCancel);
                expectShownExist(menu.anims, where + " menu closing");
                runUntil(menu, [&] { return menu.state == PAUSE_MENU_STATE_TOP; }, where + " back to the top");
            }
    // Number 90014 is the one in this range that may lack a text; the other 23 must have one.
    for (u32 hint = 90001; hint <= 90024; ++hint)
        EXPECT_TRUE(hint == 90014 || hasText(hint)) << hint;
    EXPECT_TRUE(hasText(90028));
}

TEST_F(MenuSampleArt, TheItemListShowsItsListsAndPlacesAndTheItemsTheirTexts)
{
    writeData("ItemDataBase.dat", sampleFile("ItemDataBase.dat"));
    // The table has to be loaded before initItems, and that has to run before anything is gained,
    // because names and descriptions are looked up in the table's records.
    g_itemMgr->loadItemDataBase();
    ASSERT_TRUE(stepUntil([] { return g_itemMgr->itemTable->loaded || g_itemMgr->itemTable->failed(); }));
    ASSERT_TRUE(g_itemMgr->itemTable->loaded);
    g_itemMgr->initItems();
    for (i32 item : {3001, 3002, 3005}) {
        g_itemMgr->gain(item, 1);
        EXPECT_NE(g_itemMgr->getItemName(item), nullptr) << item;
        const ItemRecord* rec = g_itemMgr->findItemRecord(item);
        ASSERT_NE(rec, nullptr);
        EXPECT_TRUE(hasText(u32(rec->descriptionText()))) << item;
    }
    EXPECT_TRUE(hasText(10008));
    for (u8 language : {0, 1})
        for (i32 group : {1, 2})
            for (i32 list : {-1, 0, 1, 2}) {
                const std::string where = "language " + std::to_string(language) + " group " +
                                          std::to_string(group) + " list " + std::to_string(list);
                g_language = language;
                g_charMgr->playerGroup = group;
                // Built on the stack and not by the manager, so the test must call term itself at
                // the end of the round.
                CItemListMenu menu(list);
                // These places are read from the animations during construction, before any
                // update. One left at 0 would mean the sample file lacks it.
                EXPECT_GT(menu.listPagePos.y, 0.0f) << where;
                EXPECT_GT(menu.smallIconPos.x, 0.0f) << where;
                EXPECT_GT(menu.bigIconPos.x, 0.0f) << where;
                EXPECT_GT(menu.itemNamePos.x, 0.0f) << where;
                EXPECT_GT(menu.itemTextPos.y, 0.0f) << where;
                expectShownExist(menu.anims, where);
                runUntil(menu, [&] { return menu.state == CItemListMenu::kChoosing; }, where + " opening");
                // Three steps to the right, each waiting for inputDelay to reach 0 so that the
                // next press is not lost in the switch.
                for (int i = 0; i < 3; ++i) {
                    run(menu, kActionPageRight);
                    runUntil(menu, [&] { return menu.inputDelay == 0; }, where + " switching");
                }
                run(menu, kActionCancel);
                // Only list -1 has to close with result 1. For lists 0 to 2 the condition is true
                // at once, so no frame runs after the one that took Cancel.
                runUntil(menu, [&] { return g_menuMgr->result == 1 || list >= 0; }, where + " closing");
                menu.term();
            }
}

TEST_F(MenuSampleArt, TheDiariesShowEveryPageOpeningTurningAndClosing)
{
    g_gameData->flags->set(18700, 1);
    for (u8 language : {0, 1})
        for (i32 group : {1, 2}) {
            const std::string where = "language " + std::to_string(language) + " group " + std::to_string(group);
            g_language = language;
            g_charMgr->playerGroup = group;
            CDiaryMenu diary(-1);
            auto reading = [&] { return diary.state == CDiaryMenu::kReading; };
            runUntil(diary, reading, where + " opening");
            // The diary opens on page 1, so the first turn must arrive at page 2. Waiting for both
            // the reading state and the page number makes sure that the turn has finished.
            for (i32 page = 2; page <= diary.highestPage; ++page) {
                run(diary, kActionPageRight);
                runUntil(diary, [&] { return reading() && diary.page == page; }, where + " turning forward");
            }
            while (diary.page > 1) {
                // The target is fixed before the press, as diary.page changes during the turn:
                // from page 3 the wait is for page 2.
                const i32 page = diary.page - 1;
                run(diary, kActionPageLeft);
                runUntil(diary, [&] { return reading() && diary.page == page; }, where + " turning back");
            }
            run(diary, kActionCancel);
            runUntil(diary, [&] { return g_menuMgr->result == 1; }, where + " closing");
            diary.term();
        }
    g_charMgr->playerGroup = 2;
    // Opened with a page number instead of -1, as a script would do it. This one only has to reach
    // the reading state.
    CDiaryMenu script(5);
    runUntil(script, [&] { return script.state == CDiaryMenu::kReading; }, "a script's page");
    script.term();
}

TEST_F(MenuSampleArt, TheTalismanScreenShowsEveryTalismanItsPlacesAndTexts)
{
    // Each talisman has two texts with neighbouring numbers: 50010 and 50011 for the first, 50020
    // and 50021 for the second. The flag is set for all of them, as the loop below opens the
    // details of each.
    for (i32 t = 0; t < CTalismanMenu::kTalismans; ++t) {
        g_gameData->flags->set(20000 + CTalismanMenu::itemOf(t), 1);
        EXPECT_TRUE(hasText(u32(10 * (t + 5001))) && hasText(u32(10 * (t + 5001) + 1))) << t;
    }
    for (u8 language : {0, 1})
        for (i32 equipped : {0, 1, 5, 8}) {
            const std::string where = "language " + std::to_string(language) + " equipped " + std::to_string(equipped);
            g_language = language;
            g_charMgr->equipTalisman = equipped;
            CTalismanMenu menu;
            // The board's index in anims. It may be blank only during this opening wait; the later
            // waits pass no exception, so by then it must show an animation.
            constexpr size_t kBoard = 3;
            runUntil(menu, [&] { return menu.state == CTalismanMenu::TALISMAN_MENU_STATE_SELECT; }, where, kBoard);
            EXPECT_NE(menu.textPos1.x, 0.0f) << where << ": the text places";
            EXPECT_NE(menu.textPos2.y, menu.textPos1.y) << where;
            for (i32 t = 0; t < CTalismanMenu::kTalismans; ++t) {
                // The cursor is placed directly, so that each talisman is reached without
                // depending on how the arrows move over the board.
                menu.cursor = t;
                run(menu, kActionDecide);
                runUntil(menu, [&] { return menu.state == CTalismanMenu::TALISMAN_MENU_STATE_ASK; }, where + " details");
                run(menu, kActionRight);
                expectShownExist(menu.anims, where + " question");
                run(menu, kActionCancel);
                runUntil(menu, [&] { return menu.state == CTalismanMenu::TALISMAN_MENU_STATE_SELECT; }, where + " back");
            }
            menu.term();
        }
}

TEST_F(MenuSampleArt, TheStatueMapShowsItsFrameMarkersAndCursor)
{
    g_scriptMgr = new CScriptMgr();
    auto map = std::make_shared<CMap>();
    // The screen finds its statues through the script manager's current map, so both must be in
    // place before a CMapMenu is built.
    g_scriptMgr->setCurrentMap(map);
    map->jizoPoints.push_back({1, 40000, 8000, 0});
    map->jizoPoints.push_back({2, 50000, 8000, 0});
    g_gameData->flags->set(24101, 1);
    g_gameData->flags->set(24102, 1);
    for (u8 language : {0, 1}) {
        g_language = language;
        CMapMenu menu(1);
        expectShownExist(menu.anims, "language " + std::to_string(language));
        // The general check above skips an empty instance, but animationNumber gives 0 for one, so
        // this also proves that the cursor instance exists.
        EXPECT_NE(menuanim::animationNumber(menu.anims[3]), 0) << "the cursor";
        run(menu, kActionRight);
        // Runs until the cursor has arrived, so the art is checked in every frame of the move.
        runUntil(menu, [&] { return menu.moveFrames == 0; }, "moving");
        menu.term();
    }
    delete g_scriptMgr;
    g_scriptMgr = nullptr;
}

} // namespace
