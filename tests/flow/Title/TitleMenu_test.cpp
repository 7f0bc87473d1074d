// The title menu: the save load, the first press, the main page's cursor and
// items, the quit question, the options screen hosted inside it, the save
// deletion, and the title picture the progress flags choose.
#include "flow/support/OptionTestWorld.h"

#include "flow/Menu/MenuAnim.h"
#include "flow/Title/CTitleMenu.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Screen/CScreenView.h"

#include <filesystem>

namespace {

using namespace menutest;

std::vector<u8> titleFile()
{
    // The menu computes most of these numbers from a base and its state: 23 + variant for the
    // picture, 33 + cursor for the main page, 72 and 82 + cursor for the two deletion questions,
    // 204 + cursor for the quit question.
    std::vector<TestAnimation> a;
    for (u16 n : {13, 14, 15, 20, 21, 22, 23, 24, 25, 30, 31, 32, 33, 34, 35, 70, 71, 72, 73, 80, 81, 82, 83, 90, 91,
             130, 131, 132, 133, 134, 135, 201, 202, 204, 205})
        a.push_back({n, 3});
    return menuAnimationFile("6030", a);
}

// Fixture that plays the title scene around the menu. The save request and the menu share
// g_gameData: the menu posts a request, processSaveRequest works it off a step at a time, and the
// menu waits for its result. frame() runs both in that order; openOnMain() takes a new menu
// through loading and the first press.
class TitleMenuTest : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        // A fatal failure in the base leaves only SetUp of the base, so this one has to stop by
        // itself before building on an incomplete world.
        if (HasFatalFailure())
            return;
        g_language = 0;
        g_gameData = new CGameData();
        g_screenView = new CScreenView();
        loadAnimationFile(6030, titleFile());
        // The options screen runs inside the title menu and needs its own page and sound files.
        loadAnimationFile(6120, optionPageFile());
        loadAnimationFile(6010, optionSoundFile());
    }
    void TearDown() override
    {
        // The manager goes first, since its screen works with the screen view and game data
        // deleted below.
        deleteMenuMgr();
        delete g_screenView;
        g_screenView = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        MenuWorld::TearDown();
    }

    // Writes a save of the current progress, as the game does.
    void writeSave()
    {
        g_gameData->request = CGameData::kSave;
        g_gameData->step = 0;
        // A save takes several steps; the limit of 100 ends the loop if it never finishes, and the
        // result check then reports it.
        for (int i = 0; i < 100 && g_gameData->request != CGameData::kFinished; ++i)
            g_gameData->processSaveRequest();
        ASSERT_EQ(g_gameData->result, CGameData::kResultSuccess);
        // The menu posts its load through this same field, so the finished save must be cleared
        // away first.
        g_gameData->request = CGameData::kIdle;
    }

    CTitleMenu& open()
    {
        g_menuMgr->openTitleMenu();
        return menu();
    }
    // Valid only while the title menu is the manager's screen; after a result of 1 there is none.
    CTitleMenu& menu() { return *static_cast<CTitleMenu*>(g_menuMgr->screen); }
    // One title-scene frame: the save request step, then the menu.
    i32 frame()
    {
        // Running the request first lets the menu see its progress in the same frame.
        g_gameData->processSaveRequest();
        const i32 r = g_menuMgr->update();
        animationFrame();
        clearFrameInput();
        g_padState.repeatLocked = 0;
        return r;
    }
    // Frames until the menu is in `state` (a bound keeps a fault from hanging).
    void frameUntil(i32 state)
    {
        for (int i = 0; i < 200 && menu().state != state; ++i)
            frame();
        ASSERT_EQ(menu().state, state);
    }
    // Open, loaded and past the first press, on the main page.
    CTitleMenu& openOnMain()
    {
        CTitleMenu& m = open();
        frameUntil(TITLE_MENU_STATE_PRESS);
        frame();
        press(kActionDecide);
        frame();
        frameUntil(TITLE_MENU_STATE_MAIN);
        takeSounds();
        // The main page ignores input for a few frames after a change; clearing the delay lets a
        // test's first press count.
        m.moveDelay = 0;
        return m;
    }
};

TEST_F(TitleMenuTest, LoadsTheSaveThenWaitsSilentlyForAPressThatHighlightsStart)
{
    for (bool withSave : {false, true}) {
        SCOPED_TRACE(withSave);
        // A save left by an earlier run would otherwise be loaded in the case that expects none.
        std::filesystem::remove(CGameData::kSavePath);
        if (withSave) {
            g_gameData->flags->set(14500, 1);
            g_gameData->flags->set(41000, 1);
            writeSave();
        }
        // Memory is wiped after saving, so flag 14500, and with it picture variant 1, can come
        // back only from the file.
        g_gameData->resetAll();
        // A fade the last scene left is cleared by the first frame of the press state.
        g_screenView->fadeColour = g_screenView->fadeTargetColour = 0xFF000000u;
        g_screenView->fadeFrames = 10;
        CTitleMenu& m = open();
        EXPECT_FALSE(m.pictureAnim->enabled) << "nothing shows until the load is done";
        frameUntil(TITLE_MENU_STATE_PRESS);
        EXPECT_EQ(m.saveLoaded, withSave ? 1 : 0);
        EXPECT_EQ(m.titleVariant, withSave ? 1 : 0);
        EXPECT_EQ(g_gameData->flags->get(41000), 0) << "flags from 40,000 on are never kept";
        EXPECT_EQ(g_gameData->request, CGameData::kIdle);
        EXPECT_EQ(menuanim::animationNumber(m.pictureAnim), 20 + 3 + m.titleVariant);
        EXPECT_EQ(menuanim::animationNumber(m.pressAnim), 13 + m.titleVariant);
        EXPECT_EQ(g_screenView->fadeColour, 0u);
        EXPECT_EQ(g_screenView->fadeFrames, 0);
        frame();
        EXPECT_EQ(m.state, TITLE_MENU_STATE_PRESS);
        // The position is outside every item: at this stage a click anywhere counts as the first
        // press.
        click(10, 10);
        frame();
        frame();
        EXPECT_EQ(m.state, TITLE_MENU_STATE_MAIN);
        EXPECT_EQ(m.cursor, 0);
        EXPECT_EQ(menuanim::animationNumber(m.menuAnim), 33);
        for (i32 id : takeSounds())
            EXPECT_EQ(id, 503) << "only the ambience loop plays";
        g_gameData->flags->set(14500, 0);
    }
}

TEST_F(TitleMenuTest, TheCursorWrapsLocksTheRepeatAtTheEndsAndWaitsFourFrames)
{
    // Stepping onto an end locks the repeat (1 to 2, 1 to 0), while wrapping from one end to the
    // other (0 to 2, 2 to 0) and stopping in the middle do not.
    struct Case {
        i32 start;
        i32 action;
        bool repeatOnly;
        i32 cursor;
        bool locked;
    } cases[] = {{0, kActionUp, false, 2, false}, {2, kActionDown, false, 0, false}, {1, kActionDown, false, 2, true},
        {1, kActionUp, true, 0, true}, {0, kActionDown, true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " " << c.action);
        CTitleMenu& m = openOnMain();
        m.cursor = c.start;
        if (c.repeatOnly)
            repeat(c.action);
        else
            press(c.action);
        g_padState.repeatLocked = 0;
        // The manager is updated directly because frame() clears the repeat lock before it could
        // be checked.
        g_menuMgr->update();
        EXPECT_EQ(g_padState.repeatLocked != 0, c.locked);
        clearFrameInput();
        EXPECT_EQ(m.cursor, c.cursor);
        EXPECT_EQ(takeSounds(), std::vector<i32>{12});
        EXPECT_EQ(menuanim::animationNumber(m.menuAnim), 33 + c.cursor);
        // Four frames without a move, whatever is pressed.
        for (int i = 0; i < 4; ++i) {
            press(kActionDown);
            frame();
        }
        EXPECT_EQ(m.cursor, c.cursor);
        press(kActionDown);
        frame();
        // The fifth press is the first one taken, and it moves one item on, from 2 back to 0.
        EXPECT_EQ(m.cursor, (c.cursor + 1) % 3);
    }
    // The mouse picks the item under it (English areas); outside them nothing changes.
    CTitleMenu& m = openOnMain();
    pointAt(560, 320);
    frame();
    EXPECT_EQ(m.cursor, 1);
    m.moveDelay = 0;
    // The same height as before but to the right of the item, so the cursor stays where it was.
    pointAt(700, 320);
    frame();
    EXPECT_EQ(m.cursor, 1);
}

TEST_F(TitleMenuTest, StartClosesWithResultOneAndAClickOutsideTheItemDoesNothing)
{
    CTitleMenu& m = openOnMain();
    click(700, 270);
    EXPECT_EQ(frame(), 0);
    EXPECT_EQ(m.state, TITLE_MENU_STATE_MAIN);
    click(560, 270);
    // The menu is gone after this result, so m must not be used any more.
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(g_menuMgr->screen, nullptr);
    // Without a save the ambience becomes the game's environmental sound.
    EXPECT_EQ(takeSounds(), (std::vector<i32>{503, 10}));
}

TEST_F(TitleMenuTest, TheQuitQuestionOpensOnNoAndAClickOnYesQuits)
{
    CTitleMenu& m = openOnMain();
    m.cursor = 2;
    press(kActionDecide);
    frame();
    EXPECT_EQ(m.quitAsked, 1);
    EXPECT_EQ(m.quitCursor, 1);
    EXPECT_EQ(menuanim::animationNumber(m.quitAnim), 205);
    EXPECT_EQ(takeSounds(), std::vector<i32>{11});
    // Decide on no closes it; so does Cancel after moving to yes.
    press(kActionDecide);
    frame();
    EXPECT_EQ(m.quitAsked, 0);
    EXPECT_EQ(takeSounds(), std::vector<i32>{13});
    // Closing the question starts the input delay again; without this the next Decide would be
    // ignored.
    m.moveDelay = 0;
    press(kActionDecide);
    frame();
    press(kActionLeft);
    frame();
    EXPECT_EQ(m.quitCursor, 0);
    EXPECT_EQ(menuanim::animationNumber(m.quitAnim), 204);
    press(kActionCancel);
    frame();
    EXPECT_EQ(m.quitAsked, 0);
    EXPECT_EQ(getDisplaySettings().quit.load(), 0);
    // A click on yes quits without moving the cursor there first.
    m.moveDelay = 0;
    press(kActionDecide);
    frame();
    // The cursor must still be on no here, or the click would not prove that the area alone gives
    // the answer.
    ASSERT_EQ(m.quitCursor, 1);
    getMouseState().x = 410;
    getMouseState().y = 300;
    mouseEvent(mouseevent::kPrimaryPressed);
    frame();
    EXPECT_EQ(getDisplaySettings().quit.load(), 1);
    // The request is global and would reach the tests that follow.
    getDisplaySettings().quit.store(0);
}

TEST_F(TitleMenuTest, OptionsRunInsideAndComeBackOnTheOptionsItem)
{
    CTitleMenu& m = openOnMain();
    m.cursor = 1;
    press(kActionDecide);
    frame();
    frame();
    ASSERT_EQ(m.state, TITLE_MENU_STATE_OPTIONS);
    ASSERT_NE(m.optionMenu, nullptr);
    EXPECT_EQ(g_menuMgr->pauseClosesMenu, 0);
    EXPECT_EQ(m.optionMenu->fromTitle, 1);
    // The inner screen gets a few frames to finish opening before Cancel is pressed.
    for (int i = 0; i < 6; ++i)
        frame();
    // Back (the options screen writes 1): the main page with options highlighted.
    press(kActionCancel);
    // The inner result of 1 means back to the main page; passed on to the manager it would have
    // started the game.
    EXPECT_EQ(frame(), 0) << "the title menu keeps running";
    frame();
    EXPECT_EQ(m.state, TITLE_MENU_STATE_MAIN);
    EXPECT_EQ(m.optionMenu, nullptr);
    EXPECT_EQ(m.cursor, 1);
    EXPECT_EQ(g_menuMgr->pauseClosesMenu, 1);
}

TEST_F(TitleMenuTest, DeletingTheSaveAsksTwiceFadesOutAndReloadsFindingNoFile)
{
    writeSave();
    CTitleMenu& m = openOnMain();
    ASSERT_EQ(m.saveLoaded, 1);
    m.cursor = 1;
    press(kActionDecide);
    frame();
    for (int i = 0; i < 6; ++i)
        frame();
    // The options screen asks for the deletion (it writes 2).
    m.optionMenu->cursor = 4;
    press(kActionDecide);
    // The inner result of 2 also stays inside: it leads to the first question, and the manager
    // still gets 0.
    EXPECT_EQ(frame(), 0);
    frame();
    ASSERT_EQ(m.state, TITLE_MENU_STATE_DELETE_ASK);
    for (i32 page : {0, 1}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(m.cursor, 1) << "each question opens on back";
        EXPECT_EQ(menuanim::animationNumber(m.menuAnim), (page == 0 ? 70 : 80) + 2 + 1);
        // Each question opens on item 1, so going ahead with the deletion takes a deliberate move
        // to 0, and the input delay must be over for it.
        m.moveDelay = 0;
        press(kActionUp);
        frame();
        EXPECT_EQ(m.cursor, 0);
        takeSounds();
        press(kActionDecide);
        frame();
        EXPECT_EQ(takeSounds(), std::vector<i32>{11});
    }
    frame();
    ASSERT_EQ(m.state, TITLE_MENU_STATE_DELETE) << "the state's first frame";
    // Fourteen more frames after the first make fifteen; the delete request is posted in the
    // sixteenth, after the fade out.
    for (int i = 2; i < 16; ++i)
        frame();
    EXPECT_TRUE(std::filesystem::exists(CGameData::kSavePath)) << "fifteen frames in, the file is still there";
    frame();
    EXPECT_EQ(g_gameData->request, CGameData::kDelete);
    frameUntil(TITLE_MENU_STATE_DELETED);
    EXPECT_FALSE(std::filesystem::exists(CGameData::kSavePath));
    EXPECT_EQ(menuanim::animationNumber(m.menuAnim), 91);
    press(kActionCancel);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{13});
    frame();
    ASSERT_EQ(m.state, TITLE_MENU_STATE_FADE);
    std::vector<u32> alphas;
    for (int i = 0; i < 31; ++i) {
        // Opacity falls by a thirtieth each frame, rounded down: 255 x 29 / 30 = 246 after the
        // first and 255 / 30 = 8 after the twenty-ninth.
        frame();
        alphas.push_back(m.pictureAnim->colour >> 24);
    }
    EXPECT_EQ(alphas.front(), 246u) << "255 x 29 / 30 after the first step";
    EXPECT_EQ(alphas[28], 8u);
    frameUntil(TITLE_MENU_STATE_PRESS);
    // After the fade the menu loads again and finds no file, so it waits for the first press like
    // a new game.
    EXPECT_EQ(m.saveLoaded, 0);
}

TEST_F(TitleMenuTest, TheTitlePictureFollowsTheLatestChapterFlag)
{
    // The latest chapter flag decides, in whatever order they were set: 11500 with 10500 gives 0
    // although 10500 alone gives 1, and 18700 gives 2 even with 18200 set.
    struct Case {
        std::vector<i32> flags;
        i32 variant;
    } cases[] = {{{}, 0}, {{10500}, 1}, {{11500, 10500}, 0}, {{12500}, 1}, {{13500, 14500}, 1}, {{15500}, 0},
        {{16500}, 1}, {{17500}, 0}, {{18200, 17500}, 1}, {{18700, 18200}, 2}};
    for (const Case& c : cases) {
        // Flags of an earlier case, above all a later chapter, would otherwise decide this one.
        g_gameData->resetAll();
        for (i32 f : c.flags)
            g_gameData->flags->set(f, 1);
        EXPECT_EQ(titleVariantFromFlags(), c.variant) << testing::PrintToString(c.flags);
    }
}

} // namespace
