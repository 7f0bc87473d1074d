// The talisman screen: found talismans and their neighbours, the cursor's
// start, equipping through the question, and the commit on every close.
#include "flow/support/MenuGameWorld.h"

#include "flow/Menu/MenuAnim.h"
#include "flow/Talisman/CTalismanMenu.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

namespace {

using namespace menutest;

// Fixture that hosts the talisman screen directly. Found flags and the equipped talisman must be
// set before open(), which builds the neighbour table and places the cursor; frame() then drives
// the states from opening to choosing, details and question.
class Talisman : public MenuGameWorld {
protected:
    static void find(i32 talisman) { g_gameData->flags->set(20000 + CTalismanMenu::itemOf(talisman), 1); }
    void open()
    {
        // The previous screen is ended before the new one is made, so a test can open the screen
        // repeatedly, as the closing cases do.
        endScreen();
        screen = menu = new CTalismanMenu();
        takeSounds();
    }
    // The screen from its opening to choosing.
    void toSelect()
    {
        // Two frames are enough only without an animation file, when the opening has nothing to
        // play; the English test loads one and loops instead.
        open();
        frame();
        frame();
        ASSERT_EQ(menu->state, CTalismanMenu::TALISMAN_MENU_STATE_SELECT);
    }
    CTalismanMenu* menu = nullptr;
};

} // namespace

TEST_F(Talisman, WithOnlyTheFirstFoundNoDirectionMovesAndDecideOpensItsDetails)
{
    toSelect();
    // No test flag was set, so talisman 0 counts as found from the start.
    EXPECT_EQ(menu->unlockedCount, 1);
    for (i32 d = 0; d < CTalismanMenu::kDirections; ++d)
        EXPECT_EQ(menu->neighbours[0][d], -1) << d;
    EXPECT_EQ(menu->cursor, 0);
    repeat(kActionRight);
    frame();
    EXPECT_EQ(menu->cursor, 0);
    EXPECT_TRUE(takeSounds().empty());
    frame(kActionDecide);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{11}));
    frame();
    EXPECT_EQ(menu->state, CTalismanMenu::TALISMAN_MENU_STATE_DETAILS);
}

TEST_F(Talisman, NeighboursTakeTheFirstFoundCandidate)
{
    find(5);
    find(2);
    open();
    // Each direction has an ordered list of candidates and takes the first one found; with none
    // found the entry is -1 and the cursor stays.
    EXPECT_EQ(menu->neighbours[0][1], 5) << "right of 0: 9 and 4 not found, 5 is";
    EXPECT_EQ(menu->neighbours[0][7], 5);
    EXPECT_EQ(menu->neighbours[5][7], 2);
    EXPECT_EQ(menu->neighbours[2][0], 5);
    EXPECT_EQ(menu->neighbours[0][3], -1);
}

TEST_F(Talisman, TheCursorStartsOnTheEquippedOneAndYesEquipsAnother)
{
    find(9);
    find(4);
    g_charMgr->equipTalisman = 4;
    toSelect();
    EXPECT_EQ(menu->cursor, 4);
    repeat(kActionLeft);
    frame();
    EXPECT_EQ(menu->cursor, 9);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{12}));
    frame(kActionDecide);
    frame();
    frame();
    ASSERT_EQ(menu->state, CTalismanMenu::TALISMAN_MENU_STATE_ASK);
    takeSounds();
    frame(kActionDecide);
    // The question opens with neither answer chosen, so Decide plays its sound but equips nothing
    // until Left has picked yes.
    EXPECT_EQ(menu->nextState, 0) << "no answer chosen yet";
    EXPECT_EQ(takeSounds(), (std::vector<i32>{11}));
    frame(kActionLeft);
    EXPECT_EQ(menu->answer, 1);
    frame(kActionDecide);
    EXPECT_EQ(menu->equipped, 9);
    EXPECT_EQ(g_charMgr->equipTalisman, 9);
    frame();
    EXPECT_EQ(menu->state, CTalismanMenu::TALISMAN_MENU_STATE_OPEN) << "the opening plays again";
}

TEST_F(Talisman, EveryCloseCommitsTheTalismanAndItsSideEffects)
{
    loadItems({worldtest::itemRow(3001, 0, 5), worldtest::itemRow(3003, 0, 5)});
    struct Case {
        i32 equipped;
        u8 dogFlag;
        i32 count3001, count3003;
    } cases[] = {{7, 1, 5, 5}, {0, 0, 5, 5}, {1, 0, 9, 5}, {8, 0, 5, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equipped);
        // The items' normal limit is 5. Talisman 1 lets 3001 reach 9 and talisman 8 does the same
        // for 3003, so each is equipped in turn to fill its item. Closing cuts back to 5 whichever
        // item the case's talisman does not cover.
        g_charMgr->equipTalisman = 1;
        g_itemMgr->setNum(3001, 9, false);
        g_charMgr->equipTalisman = 8;
        g_itemMgr->setNum(3003, 9, false);
        g_charMgr->equipTalisman = c.equipped;
        g_charMgr->handTimer = 12;
        // The flag starts opposite to the expected value, so the check passes only if closing
        // really writes it: 1 for talisman 7, 0 for the others here.
        g_gameData->flags->set(20, c.dogFlag ? 0 : 1);
        toSelect();
        frame(kActionCancel);
        EXPECT_EQ(takeSounds(), (std::vector<i32>{13}));
        frame();
        EXPECT_EQ(g_menuMgr->result, 1);
        EXPECT_EQ(g_gameData->flags->get(20), c.dogFlag);
        EXPECT_EQ(g_gameData->placeState->value(0), u32(c.equipped));
        EXPECT_EQ(g_charMgr->handTimer, 0);
        EXPECT_EQ(g_itemMgr->getNum(3001), c.count3001);
        EXPECT_EQ(g_itemMgr->getNum(3003), c.count3003);
    }
}

TEST_F(Talisman, AnEquippedValueOutsideTheTenStartsOnTheFirstAndIsKept)
{
    g_charMgr->equipTalisman = 42;
    toSelect();
    EXPECT_EQ(menu->cursor, 0);
    EXPECT_EQ(menu->equipped, 42);
    frame(kActionCancel);
    frame();
    // Closing writes the equipped value, not the cursor, so 42 survives although the cursor stood
    // on 0.
    EXPECT_EQ(g_gameData->placeState->value(0), 42u);
}

TEST_F(Talisman, EnglishUsesTheEnglishPicturesOfTalismansOneAndEight)
{
    g_language = 0;
    loadAnimationFile(6010, menuAnimationFile("6010", {{4000, 2, true}, {4002}, {4014}, {4016}, {4020}, {4084}, {4200}, {4212},
                                                          {4213}, {4220}, {4221}, {4233}, {4017}}));
    find(1);
    find(8);
    g_charMgr->equipTalisman = 1;
    open();
    // Talisman n has its picture in entry 7 + n; talisman 0 keeps its usual 4000 in English as
    // well.
    EXPECT_EQ(menuanim::animationNumber(menu->anims[7 + 1]), 4016);
    EXPECT_EQ(menuanim::animationNumber(menu->anims[7 + 8]), 4084);
    EXPECT_EQ(menuanim::animationNumber(menu->anims[7 + 0]), 4000);
    // With real animations the opening lasts several frames, so they are advanced until choosing
    // starts, at most 12 times.
    for (int i = 0; i < 12 && menu->state != CTalismanMenu::TALISMAN_MENU_STATE_SELECT; ++i) {
        animationFrame();
        frame();
    }
    ASSERT_EQ(menu->state, CTalismanMenu::TALISMAN_MENU_STATE_SELECT);
    frame(kActionDecide);
    frame();
    EXPECT_EQ(menuanim::animationNumber(menu->anims[6]), 4017);
}
