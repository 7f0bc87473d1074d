// The options screen's top page, its page machine and the yes/no question,
// from both hosts; and the screen without its animation files.
#include "flow/support/OptionTestWorld.h"

#include "flow/Menu/MenuAnim.h"

namespace {

using namespace menutest;

using OptionTop = OptionWorld;

} // namespace

TEST_F(OptionTop, ThePauseMenuHasFourItemsAndTheTitleMenuFive)
{
    // Rows run from 0 to 3 in the pause menu and to 4 from the title. The repeat locks when the
    // cursor lands on the first or last row, by a wrap or by a plain step, so 2 to 3 locks in the
    // pause menu while 1 to 2 does not.
    struct Case {
        bool fromTitle;
        i32 start;
        i32 action;
        i32 cursor;
        bool locked;
    } cases[] = {
        {false, 3, kActionDown, 0, true}, {false, 0, kActionUp, 3, true}, {false, 1, kActionDown, 2, false},
        {false, 2, kActionDown, 3, true}, {true, 3, kActionDown, 4, true}, {true, 4, kActionDown, 0, true},
        {true, 0, kActionUp, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromTitle << " " << c.start << " " << c.action);
        COptionMenu& m = open(c.fromTitle);
        m.cursor = c.start;
        EXPECT_EQ(step(c.action), c.locked);
        EXPECT_EQ(m.cursor, c.cursor);
        EXPECT_EQ(takeSounds(), std::vector<i32>{12});
        // The marker has to move along with the cursor.
        EXPECT_EQ(m.anims[1]->x, f32(m.cursorX()));
    }
    // Row 4 does not answer the mouse from the pause menu; it does from the title.
    for (bool fromTitle : {false, true}) {
        COptionMenu& m = open(fromTitle);
        // This point lies on the fifth row. From the pause menu the cursor stays at 0, since that
        // row does not exist there.
        pointAt(480, 430);
        frame();
        EXPECT_EQ(m.cursor, fromTitle ? 4 : 0);
    }
}

TEST_F(OptionTop, DecideOpensThePagesAndTheHostGetsItsResult)
{
    // Result 0 keeps the screen running. Item 4 ends it with 2, and item 1, the language, makes
    // its sound but stays on the top page.
    struct Case {
        i32 item;
        i32 page;
        i32 result;
    } cases[] = {{0, OPTION_PAGE_SOUND, 0}, {2, OPTION_PAGE_DISPLAY, 0}, {3, OPTION_PAGE_CONTROLS, 0},
        {4, OPTION_PAGE_TOP, 2}, {1, OPTION_PAGE_TOP, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        COptionMenu& m = open(true);
        m.cursor = c.item;
        press(kActionDecide);
        EXPECT_EQ(frame(), c.result);
        EXPECT_EQ(takeSounds(), std::vector<i32>{11});
        // Once the screen has returned a result the host has closed it, so the loop goes on
        // without touching m again.
        if (c.result != 0) {
            EXPECT_EQ(g_menuMgr->screen, nullptr) << "the host closed with the screen's result";
            continue;
        }
        // Decide only requests the page; the next frame changes to it.
        frame();
        EXPECT_EQ(m.page, c.page);
    }
    open(false);
    // Cancel on the top page ends the screen with 1, which sets it apart from the 2 of the last
    // item.
    press(kActionCancel);
    EXPECT_EQ(frame(), 1);
    EXPECT_EQ(takeSounds(), std::vector<i32>{13});
    // A right click goes back as well.
    open(true);
    mouseEvent(mouseevent::kSecondaryPressed);
    EXPECT_EQ(frame(), 1);
}

TEST_F(OptionTop, TheLanguageItemSwitchesWithoutWrapping)
{
    // Language 1 is Japanese, the left box, and 0 is English, the right one. Left and Right choose
    // a side instead of toggling, so pressing towards the current language changes nothing and
    // makes no sound.
    struct Case {
        const char* what;
        u8 language;
        i32 action; // -1: a click at (x, y)
        i32 x, y;
        u8 after;
        bool sound;
    } cases[] = {
        {"Left on Japanese", 1, kActionLeft, 0, 0, 1, false},
        {"Right on Japanese", 1, kActionRight, 0, 0, 0, true},
        {"Left on English", 0, kActionLeft, 0, 0, 1, true},
        {"Right on English", 0, kActionRight, 0, 0, 0, false},
        {"click on the English box", 1, -1, 650, 230, 0, true},
        {"click on the Japanese box", 0, -1, 450, 230, 1, true},
        {"click on the English box in English", 0, -1, 650, 230, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set before opening, so that the screen starts with the pictures and rectangles of this
        // language.
        g_language = c.language;
        COptionMenu& m = open(false);
        m.cursor = 1;
        bool locked = false;
        if (c.action >= 0) {
            locked = step(c.action);
            // The lock is expected even when the language stays the same.
            EXPECT_TRUE(locked) << "an h on the language item always locks the repeat";
        } else {
            click(c.x, c.y);
            frame();
        }
        EXPECT_EQ(g_language, c.after);
        EXPECT_EQ(takeSounds(), c.sound ? std::vector<i32>{12} : std::vector<i32>{});
        EXPECT_EQ(m.anims[0]->animationId, c.after ? 701u : 711u);
        EXPECT_EQ(u32(m.anims[0]->frame), c.after ? 2u : 1u);
        // The rectangles have to be replaced together with the picture, or the mouse would still
        // answer to the old language's layout.
        EXPECT_EQ(m.hitRects[optionrect::kBack].right, c.after ? 925 : 915) << "rectangles of the new language";
        EXPECT_EQ(m.cursor, 1);
    }
    g_language = 0;
    // In English the title host shows 710 where the pause menu shows 711.
    EXPECT_EQ(open(true).anims[0]->animationId, 710u) << "the title host's frame";
}

TEST_F(OptionTop, APageChangeClearsWindowsAndQuestionAndHoldsTheCursorForFourFrames)
{
    COptionMenu& m = open(false);
    // A question and a text window are left open on purpose, so that the page change has something
    // to clear.
    m.openQuestion(OPTION_QUESTION_APPLY);
    g_graResTable->messageWindowMgr->createTextWindowWithText(0, 0, 1, 1, 0, 0, 0, "left over", 0, 0);
    m.requestedPage = OPTION_PAGE_CONTROLS;
    // The frame of the change is the first of the four.
    for (int i = 0; i < 4; ++i) {
        press(kActionDown);
        frame();
        EXPECT_EQ(m.cursor, 0) << i;
    }
    EXPECT_EQ(m.page, OPTION_PAGE_CONTROLS);
    EXPECT_EQ(m.question, OPTION_QUESTION_NONE);
    EXPECT_EQ(m.anims[9]->enabled, 0);
    EXPECT_TRUE(windowTexts().empty());
    // The fifth Down is the first to count, and moves the cursor by one row only: the four held
    // ones were not stored up.
    press(kActionDown);
    frame();
    EXPECT_EQ(m.cursor, 1);
    // Decide and Cancel act at once after a change.
    m.requestedPage = OPTION_PAGE_TOP;
    frame();
    // The cursor returns to item 3, the one that opens the controls page. Cancel then works in the
    // very next frame, without the four-frame wait.
    EXPECT_EQ(m.cursor, 3) << "back from the controls page";
    press(kActionCancel);
    EXPECT_EQ(frame(), 1);
}

TEST_F(OptionTop, TheQuestionAnswersByKeysAndMouse)
{
    COptionMenu& m = open(false);
    // updateQuestion() returns -1 while the question stays open, 0 for yes and 1 for no; answer
    // holds the selected side in the same numbering. Cancel and right click return 1 but leave the
    // selection alone, so answer can still be 0. A click decides when its side is already
    // selected, whereas pointing only selects.
    struct Case {
        const char* what;
        i32 question;
        std::function<void()> input;
        i32 answerAfter;
        i32 returned;
        std::vector<i32> sounds;
    } cases[] = {
        {"Decide on the preselected no", OPTION_QUESTION_DISCARD, [] { press(kActionDecide); }, 1, 1, {11}},
        {"Decide on yes", OPTION_QUESTION_APPLY, [] { press(kActionDecide); }, 0, 0, {11}},
        {"Right toggles", OPTION_QUESTION_APPLY, [] { press(kActionRight); }, 1, -1, {12}},
        {"Cancel", OPTION_QUESTION_APPLY, [] { press(kActionCancel); }, 0, 1, {13}},
        {"right click", OPTION_QUESTION_DEFAULTS, [] { mouseEvent(mouseevent::kSecondaryPressed); }, 0, 1, {13}},
        {"click on yes while yes is selected", OPTION_QUESTION_APPLY, [] { click(410, 300); }, 0, 0, {11}},
        {"pointing at no selects it", OPTION_QUESTION_APPLY, [] { pointAt(540, 300); }, 1, -1, {12}},
        {"click on no while no is selected", OPTION_QUESTION_DISCARD, [] { click(540, 300); }, 1, 1, {13}},
        {"nothing", OPTION_QUESTION_DISCARD, [] {}, 1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening sets the preselected side again, no for discard and yes for the other two, so
        // the cases can share one menu.
        m.openQuestion(c.question);
        c.input();
        // Called directly instead of through frame(), because its return value is what the case
        // compares.
        EXPECT_EQ(m.updateQuestion(), c.returned);
        clearFrameInput();
        EXPECT_EQ(m.answer, c.answerAfter);
        EXPECT_EQ(takeSounds(), c.sounds);
    }
    m.openQuestion(OPTION_QUESTION_DISCARD);
    EXPECT_EQ(m.anims[10]->animationId, 56u) << "English discard, no selected";
    EXPECT_EQ(m.anims[9]->animationId, 50u);
    m.openQuestion(0);
    // With no question open the call answers no, so a caller never reads a missing question as a
    // yes.
    EXPECT_EQ(m.updateQuestion(), 1) << "no question open";
    EXPECT_EQ(m.anims[9]->enabled, 0);
}

TEST_F(OptionTop, WithoutItsAnimationFilesTheScreenRunsUnseen)
{
    // The second argument leaves the animation files out, so the instances are null. Drawing, page
    // changes and input all have to cope with that.
    COptionMenu& m = open(false, false);
    for (const RefPtr<PixieInstance>& a : m.anims)
        EXPECT_FALSE(a);
    m.draw();
    // The cursor starts on item 0, so Decide leads to the sound page, the one that waits for a
    // closing animation when left.
    press(kActionDecide);
    frame();
    frame();
    ASSERT_EQ(m.page, OPTION_PAGE_SOUND);
    press(kActionCancel);
    frame();
    takeSounds();
    // The closing it started counts as over: back to the top page.
    frame();
    frame();
    EXPECT_EQ(m.page, OPTION_PAGE_TOP);
    EXPECT_EQ(m.cursor, 0);
    press(kActionCancel);
    EXPECT_EQ(frame(), 1);
}
