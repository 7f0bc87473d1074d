// The options controls page and the two pad pages: the icon style, action
// assignment with displacement, captures of physical buttons, and what Apply
// writes into the input configuration.
#include "flow/support/OptionTestWorld.h"

#include "framework/Settings/DefaultBindings.h"

#include <array>

namespace {

using namespace menutest;

using Slots = std::array<i32, 4>;

// Works on the page's own copies of the button lists and masks. They reach the input configuration
// only through Apply, so a test can edit them freely and get the old state back by entering the
// page again from the controls page.
class OptionPad : public OptionWorld {
protected:
    COptionMenu& openPadActions()
    {
        // Entering from the controls page matters: the working lists are made afresh there, while
        // a change between the two pad pages keeps them.
        COptionMenu& m = open(false);
        m.requestedPage = OPTION_PAGE_CONTROLS;
        settle();
        m.requestedPage = OPTION_PAGE_PAD_ACTIONS;
        settle();
        return m;
    }
    static Slots slots(const COptionMenu& m, i32 b)
    {
        // A button has four slots, filled from the front; -1 marks an unused one.
        return {m.buttonActions[b][0], m.buttonActions[b][1], m.buttonActions[b][2], m.buttonActions[b][3]};
    }
    // Opens the list on button s and decides row `row` there.
    void assign(COptionMenu& m, i32 s, i32 row)
    {
        // The cursor is the button number here. The first Decide opens the action list and the
        // second chooses from it. The sub-state afterwards is left to the caller, because a
        // refused choice keeps the list open at 4.
        m.cursor = s;
        press(kActionDecide);
        frame();
        ASSERT_EQ(m.subState, 4);
        m.listRow = row;
        press(kActionDecide);
        frame();
    }
};

// Positions in the action list, not action numbers: row 0 puts action 4 on the button, row 1
// action 5 and row 16 action 24.
constexpr i32 kRowPause = 0, kRowDecide = 1, kRowDash = 16;

} // namespace

TEST_F(OptionPad, TheControlsPageSetsTheIconStyleAtOnce)
{
    COptionMenu& m = open(false);
    m.requestedPage = OPTION_PAGE_CONTROLS;
    settle();
    // The steps build on each other in one menu. Right goes 1, 2 and back to 0, whereas the wheel
    // stays at 0 and at 2 when it is turned further outwards.
    struct Case {
        std::function<void()> input;
        u32 style;
    } steps[] = {
        {[] { press(kActionRight); }, 1},
        {[] { press(kActionRight); }, 2},
        {[] { press(kActionRight); }, 0},                       // keys wrap
        {[] { mouseEvent(mouseevent::kWheelUp); }, 0},          // the wheel stops
        {[] { click(800, 170); }, 2},                            // style box 2
        {[] { mouseEvent(mouseevent::kWheelDown); }, 2},
    };
    for (const Case& s : steps) {
        s.input();
        frame();
        EXPECT_EQ(getInputConfig().buttonGuide, s.style);
        EXPECT_EQ(u32(m.anims[0]->frame), s.style);
    }
    // The row below the style opens the keyboard page. The first frame after Decide makes the
    // request and the second carries out the page change.
    press(kActionDown);
    frame();
    press(kActionDecide);
    frame();
    frame();
    EXPECT_EQ(m.page, OPTION_PAGE_KEYBOARD);
}

TEST_F(OptionPad, AssigningAnActionDisplacesOrSharesAsTheGroupsAllow)
{
    // In the first case button 1 holds 6, 13 and button 0 holds 5, 12, 14. Decide (5) takes the
    // slot of Cancel (6), and 6 moves into the slot that 5 left, giving 5, 13 and 6, 12, 14. Where
    // the groups allow sharing, as with 22 and 24, the action is added and the gap on its old
    // button is closed.
    struct Case {
        const char* what;
        i32 button;
        std::function<void(COptionMenu&)> prepare;
        i32 row;
        Slots target;
        i32 other;
        Slots otherAfter;
        std::vector<i32> sounds;
        i32 subStateAfter;
    } cases[] = {
        {"Decide replaces Cancel, which moves to Decide's button", 1, [](COptionMenu&) {}, kRowDecide,
            {5, 13, -1, -1}, 0, {6, 12, 14, -1}, {11}, 0},
        {"Pause replaces the first action", 0, [](COptionMenu&) {}, kRowPause, {4, 12, 14, -1}, 7,
            {5, -1, -1, -1}, {11}, 0},
        {"Dash shares with ItemRollLeft; its old button closes up", 8,
            [](COptionMenu& m) { m.buttonActions[8][0] = kActionItemRollLeft; }, kRowDash, {22, 24, -1, -1}, 5,
            {11, 23, -1, -1}, {11}, 0},
        {"four sharing actions refuse a fifth", 8,
            [](COptionMenu& m) {
                // Fills all four slots with actions that could share with Decide, so the refusal
                // is due to the lack of room. The list then stays open and sound 14 is heard.
                const i32 four[] = {kActionMessageNext, kActionAction, kActionUseItem, kActionLightSwitch};
                std::copy(std::begin(four), std::end(four), m.buttonActions[8]);
            },
            kRowDecide, {12, 14, 16, 17}, 0, {5, 12, 14, -1}, {14}, 4},
        {"an action already listed closes the list unchanged", 0, [](COptionMenu&) {}, kRowDecide,
            {5, 12, 14, -1}, 1, {6, 13, -1, -1}, {11}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COptionMenu& m = openPadActions();
        // The preparation edits the working lists, so it has to follow the opening of the page,
        // which sets them up.
        c.prepare(m);
        assign(m, c.button, c.row);
        EXPECT_EQ(slots(m, c.button), c.target);
        EXPECT_EQ(slots(m, c.other), c.otherAfter);
        // Opening the list makes a sound of its own, so only the last sound tells how the choice
        // ended.
        const std::vector<i32> sounds = takeSounds();
        ASSERT_FALSE(sounds.empty());
        EXPECT_EQ(sounds.back(), c.sounds.back());
        EXPECT_EQ(m.subState, c.subStateAfter);
    }
}

TEST_F(OptionPad, ApplyWritesDefaultsThenTheListedActionsAndTheMasks)
{
    COptionMenu& m = openPadActions();
    press(kActionApply);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{14}) << "nothing changed";
    // Button 1 takes Decide and button 0 receives Cancel, which the bindings below have to show
    // after Apply.
    assign(m, 1, kRowDecide);
    m.workMasks[3] = 1u << 24;
    m.workMasks[9] = 8;
    // Drops the sounds that the assignment made.
    takeSounds();
    press(kActionApply);
    frame();
    ASSERT_EQ(m.question, OPTION_QUESTION_APPLY);
    press(kActionDecide);
    frame();
    const CInputConfig& c = getInputConfig();
    EXPECT_EQ(c.padBinding[kActionDecide], 1);
    EXPECT_EQ(c.padBinding[kActionCancel], 0);
    EXPECT_EQ(c.padBinding[kActionLightUp], kNoPadBinding) << "unlisted actions keep their default";
    EXPECT_EQ(c.padMasks[3], 1u << 24);
    EXPECT_EQ(c.padMasks[9], 8u);
    // The page edits buttons 0 to 11. The masks above them have to come out of Apply with their
    // defaults.
    for (i32 b = 12; b < 16; ++b)
        EXPECT_EQ(c.padMasks[b], getDefaultPadMask(b)) << b;
    // After Apply the working copies agree with the configuration, so leaving would have nothing
    // to ask about.
    EXPECT_FALSE(m.isPadEdited());

    // The defaults question restores the lists and leaves the masks.
    m.workMasks[0] = 64;
    // Button 1 returns to 6, 13 although 5, 13 has just been applied: the defaults are restored,
    // not the last applied state. The mask set to 64 shows that this question covers the lists
    // only.
    press(kActionRevert);
    frame();
    press(kActionDecide);
    frame();
    EXPECT_EQ(slots(m, 1), (Slots{6, 13, -1, -1}));
    EXPECT_EQ(m.workMasks[0], 64u);
}

TEST_F(OptionPad, WorkingCopiesLiveAcrossThePadPagesAndEndAtTheControlsPage)
{
    COptionMenu& m = openPadActions();
    assign(m, 1, kRowDecide);
    // Menu switches between the two pad pages.
    press(kActionMenu);
    frame();
    settle();
    ASSERT_EQ(m.page, OPTION_PAGE_PAD_BUTTONS);
    press(kActionMenu);
    frame();
    settle();
    ASSERT_EQ(m.page, OPTION_PAGE_PAD_ACTIONS);
    EXPECT_EQ(slots(m, 1), (Slots{5, 13, -1, -1}));
    // Cancel with changes asks; yes leaves them behind.
    press(kActionCancel);
    frame();
    ASSERT_EQ(m.question, OPTION_QUESTION_DISCARD);
    // The discard question opens with no selected, so Left is needed to reach yes before Decide.
    press(kActionLeft);
    frame();
    press(kActionDecide);
    frame();
    settle();
    ASSERT_EQ(m.page, OPTION_PAGE_CONTROLS);
    EXPECT_EQ(m.cursor, 2);
    // Nothing was applied, so a new entry from the controls page shows the configured 6, 13 again.
    m.requestedPage = OPTION_PAGE_PAD_ACTIONS;
    settle();
    EXPECT_EQ(slots(m, 1), (Slots{6, 13, -1, -1}));
}

TEST_F(OptionPad, CapturesTakeTheRawPressAndExchangeMasks)
{
    COptionMenu& m = openPadActions();
    press(kActionMenu);
    frame();
    settle();
    ASSERT_EQ(m.page, OPTION_PAGE_PAD_BUTTONS);
    // One button: the pad's Cancel button (bit 1) is captured, not obeyed.
    m.cursor = 0;
    press(kActionDecide);
    frame();
    ASSERT_EQ(m.subState, 4);
    // Writes the raw button bits instead of using press(), because a capture reads the physical
    // button and not the action bound to it. Bit 1 is mask 2: button 0 gives its mask 1 to button
    // 1 and takes 2.
    g_padState.triggered = 2;
    frame();
    EXPECT_EQ(m.subState, 0);
    EXPECT_EQ(m.workMasks[0], 2u);
    EXPECT_EQ(m.workMasks[1], 1u) << "the two buttons exchanged their masks";
    takeSounds();
    // Bits 12-23 are not taken; the Cancel key ends a capture.
    press(kActionDecide);
    frame();
    // Bit 13 lies in the range that is not taken, so the capture goes on waiting, without a sound.
    // Sounds 11 and 13 come from its start and its cancelling.
    g_padState.triggered = 1u << 13;
    frame();
    EXPECT_EQ(m.subState, 4);
    press(kActionCancel);
    frame();
    EXPECT_EQ(m.subState, 0);
    EXPECT_EQ(takeSounds(), (std::vector<i32>{11, 13}));

    // A sequence walks the buttons 0 to 11; a right click ends it, keeping what was taken.
    press(kActionPause);
    frame();
    ASSERT_EQ(m.sequentialButton, 0);
    // Buttons 0, 1 and 2 receive bits 24, 25 and 26, and the cursor moves on after each press,
    // which leaves it on 3.
    for (i32 b = 0; b < 3; ++b) {
        g_padState.triggered = 1u << (24 + b);
        frame();
    }
    EXPECT_EQ(m.cursor, 3);
    mouseEvent(mouseevent::kSecondaryPressed);
    frame();
    EXPECT_EQ(m.subState, 0);
    EXPECT_EQ(m.sequentialButton, -1);
    EXPECT_EQ(m.workMasks[2], 1u << 26);
    press(kActionPause);
    frame();
    // Button 0 gets bit 11, button 1 bit 10, and so on down to bit 0 for button 11. Each bit comes
    // once, so a later exchange cannot take a mask from a button that is already done.
    for (i32 b = 0; b < 12; ++b) {
        g_padState.triggered = 1u << (11 - b);
        frame();
    }
    EXPECT_EQ(m.subState, 0) << "over after the twelfth press";
    for (i32 b = 0; b < 12; ++b)
        EXPECT_EQ(m.workMasks[b], 1u << (11 - b)) << b;
}
