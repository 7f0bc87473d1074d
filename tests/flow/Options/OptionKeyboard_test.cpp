// The options keyboard page: layout detection, captures with their exchange
// rules, the list's wrap and scroll, Apply; and applied bindings surviving a
// save and load of settings.ini.
#include "flow/support/OptionTestWorld.h"

#include "framework/Settings/SettingsFile.h"

namespace {

using namespace menutest;

// Key codes in the numbering that keyBinding and pressKey() use.
constexpr i32 kKeyR = 19;
constexpr i32 kKeyX = 45;

// Puts key tables into the live configuration and drives the page from there. A table has to be in
// place before openKeyboard(), because the page works out its layout from the live keys on entry.
class OptionKeyboard : public OptionWorld {
protected:
    // Overwrites the binding of every action with the preset's default, so nothing from an earlier
    // table is left.
    static void setLayout(i32 layout)
    {
        for (i32 a = 0; a < kActionCount; ++a)
            getInputConfig().keyBinding[a] = getDefaultKeyBinding(layout, a);
    }
    COptionMenu& openKeyboard()
    {
        // Goes in by way of the controls page and lets each page change settle before the next
        // request or input.
        COptionMenu& m = open(false);
        m.requestedPage = OPTION_PAGE_CONTROLS;
        settle();
        m.requestedPage = OPTION_PAGE_KEYBOARD;
        settle();
        return m;
    }
    // Selects action t and captures `key` for it.
    void capture(COptionMenu& m, i32 t, i32 key)
    {
        // The selected action is scroll + cursor. Up to kMaxScroll the action sits in the top row;
        // beyond that the list stays at its end and the cursor takes the remainder.
        m.scroll = std::min(t, COptionMenu::kMaxScroll);
        m.cursor = t - m.scroll;
        press(kActionDecide);
        frame();
        // Sub-state 4 waits for a key. A failed ASSERT leaves only this helper, so the calling
        // test still runs its own checks.
        ASSERT_EQ(m.subState, 4);
        pressKey(u32(key));
        frame();
        EXPECT_EQ(m.subState, 0);
    }
    // A custom table: layout 0 with LightUp on R.
    static void customLayout()
    {
        // One key that differs from the presets is enough for the page to report layout 2, the
        // only layout whose rows accept a capture.
        setLayout(0);
        getInputConfig().keyBinding[kActionLightUp] = kKeyR;
    }
};

} // namespace

TEST_F(OptionKeyboard, EntryFindsTheLayoutOfTheLiveKeys)
{
    // The nine labels match the nine visible rows, cursor 0 to 8. The presets show none.
    struct Case {
        std::function<void()> keys;
        i32 layout;
        size_t labels;
    } cases[] = {{[] { setLayout(1); }, 1, 0}, {[] { setLayout(0); }, 0, 0}, {&customLayout, 2, 9}};
    for (const Case& c : cases) {
        c.keys();
        COptionMenu& m = openKeyboard();
        EXPECT_EQ(m.keyLayout, c.layout);
        EXPECT_EQ(m.anims[1]->animationId, c.layout == 2 ? 99u : 86u);
        EXPECT_EQ(windowTexts().size(), c.labels) << "labels only for the custom layout";
        // A default layout's rows are hidden: Decide starts no capture there.
        press(kActionDecide);
        frame();
        EXPECT_EQ(m.subState, c.layout == 2 ? 4 : 0);
    }
}

TEST_F(OptionKeyboard, ACaptureSettlesClashesByGroup)
{
    // Each case starts from the custom table. In the first, Decide holds 44 and Up holds 200:
    // Decide takes 200, Up receives 44, and the actions that go along with Decide end on 200 too.
    // In the third, Down gives its 208 to Right in return for 205.
    struct Case {
        const char* what;
        i32 action;
        i32 key;
        std::vector<std::pair<i32, i32>> expected; // action, key
    } cases[] = {
        {"Decide takes Up's key: the two keys change places everywhere", kActionDecide, 200,
            {{kActionDecide, 200}, {kActionUp, 44}, {kActionMessageNext, 200}, {kActionAction, 200}}},
        {"a key of another group is shared, of the same group exchanged", kActionDecide, 16,
            {{kActionDecide, 16}, {kActionPageLeft, 44}, {kActionItemRollLeft, 16}, {kActionParallel, 16}}},
        {"a movement key takes the key and gives its old one", kActionDown, 205,
            {{kActionDown, 205}, {kActionRight, 208}}},
        {"the key bound to Cancel is captured", kActionMenu, kKeyX,
            {{kActionMenu, kKeyX}, {kActionCancel, 47}, {kActionMessageSkip, kKeyX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        customLayout();
        // Opening the page again gives working keys made from the live table, so the exchange of
        // the previous case does not carry over.
        COptionMenu& m = openKeyboard();
        capture(m, c.action, c.key);
        for (const auto& [action, key] : c.expected)
            EXPECT_EQ(m.workKeys[action], key) << action;
        // None of the captured actions is LightUp, the one key that customLayout() changes, so the
        // live value to expect is the plain default of layout 0.
        EXPECT_EQ(getInputConfig().keyBinding[c.action], getDefaultKeyBinding(0, c.action))
            << "nothing reaches the configuration before Apply";
    }
    // Codes outside the bindable set are ignored; a right click cancels.
    COptionMenu& m = openKeyboard();
    // The live table is still the custom one from the last case, so row 1 can start a capture. Its
    // key 203 has to survive both the ignored code and the cancelled capture.
    m.cursor = 1;
    press(kActionDecide);
    frame();
    pressKey(56);
    frame();
    EXPECT_EQ(m.subState, 4);
    mouseEvent(mouseevent::kSecondaryPressed);
    frame();
    EXPECT_EQ(m.subState, 0);
    EXPECT_EQ(m.workKeys[1], 203);
}

TEST_F(OptionKeyboard, TheListWrapsAtItsEndsAndTheWheelScrollsByThree)
{
    customLayout();
    COptionMenu& m = openKeyboard();
    // The cursor moves inside the nine rows, and the list scrolls only when it would leave them:
    // Down at 8, 3 gives 8, 4. The wheel moves the scroll alone and is held to 0 to 17, so 16 + 3
    // ends at 17 and 2 - 3 at 0. The repeat locks on reaching an end, which makes a held key stop
    // there; the wrap itself does not lock.
    struct Step {
        i32 cursor, scroll;
        std::function<void()> input;
        i32 cursorAfter, scrollAfter;
        bool locked;
    } steps[] = {
        {0, 0, [] { press(kActionUp); }, 8, 17, false},
        {8, 17, [] { press(kActionDown); }, 0, 0, false},
        {8, 3, [] { press(kActionDown); }, 8, 4, false},
        {8, 16, [] { press(kActionDown); }, 8, 17, true},
        {0, 1, [] { press(kActionUp); }, 0, 0, true},
        {1, 0, [] { press(kActionUp); }, 0, 0, true},
        {4, 16, [] { mouseEvent(mouseevent::kWheelDown); }, 4, 17, false},
        {4, 2, [] { mouseEvent(mouseevent::kWheelUp); }, 4, 0, false},
        {4, 5, [] { mouseEvent(mouseevent::kWheelUp); }, 4, 2, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.cursor << "," << s.scroll);
        m.cursor = s.cursor;
        m.scroll = s.scroll;
        s.input();
        // The lock is cleared first and read straight after update(), so a set lock comes from
        // this step. The input is then cleared by hand so that it cannot act again in the next
        // step.
        g_padState.repeatLocked = 0;
        g_menuMgr->update();
        EXPECT_EQ(g_padState.repeatLocked != 0, s.locked);
        clearFrameInput();
        EXPECT_EQ(m.cursor, s.cursorAfter);
        EXPECT_EQ(m.scroll, s.scrollAfter);
        EXPECT_EQ(takeSounds(), std::vector<i32>{12});
    }
}

TEST_F(OptionKeyboard, ApplyOnAnEqualPresetIsRefusedAndAChosenPresetIsWritten)
{
    // Preset 0 is live. Going right and left again returns the page to it, so Apply has nothing to
    // write and answers with sound 14 instead of a question.
    setLayout(0);
    COptionMenu& m = openKeyboard();
    press(kActionPageRight);
    frame();
    EXPECT_EQ(m.keyLayout, 1);
    press(kActionPageLeft);
    frame();
    // Drops the sounds of the two layout changes, so that only the one from Apply is compared.
    takeSounds();
    press(kActionApply);
    frame();
    EXPECT_EQ(takeSounds(), std::vector<i32>{14});
    press(kActionPageLeft); // wraps to the custom layout
    frame();
    EXPECT_EQ(m.keyLayout, 2);
    EXPECT_EQ(windowTexts().size(), 9u);
    // Left runs 0, 2, 1, so this step leaves the custom layout for preset 1, which differs from
    // the live keys.
    press(kActionPageLeft);
    frame();
    ASSERT_EQ(m.keyLayout, 1);
    press(kActionApply);
    frame();
    ASSERT_EQ(m.question, OPTION_QUESTION_APPLY);
    // The apply question opens with yes selected, so Decide alone confirms it.
    press(kActionDecide);
    frame();
    for (i32 a = 0; a < kActionCount; ++a)
        EXPECT_EQ(getInputConfig().keyBinding[a], getDefaultKeyBinding(1, a)) << a;
}

TEST_F(OptionKeyboard, AppliedKeysAndPadBindingsAreReadBackFromTheSettingsFile)
{
    customLayout();
    COptionMenu& m = openKeyboard();
    // R belongs to LightUp in the custom table, so this capture takes a key that is already in
    // use.
    capture(m, kActionDash, kKeyR);
    press(kActionApply);
    frame();
    press(kActionDecide);
    frame();
    ASSERT_EQ(getInputConfig().keyBinding[kActionDash], kKeyR);
    CInputConfig& config = getInputConfig();
    // The pad values are put straight into the live configuration. They differ from the defaults,
    // so that a load which only restored defaults would be noticed.
    config.padBinding[kActionDecide] = 9;
    config.padMasks[9] = 1u << 10; // the file keeps button numbers up to 16
    struct Bindings {
        i32 keys[kActionCount], pads[kActionCount];
        u32 masks[CInputConfig::kPadButtons];
    } saved;
    // config refers to the live configuration, which the reset and the load change in place, so
    // the expected values need copies of their own.
    std::copy(std::begin(config.keyBinding), std::end(config.keyBinding), saved.keys);
    std::copy(std::begin(config.padBinding), std::end(config.padBinding), saved.pads);
    std::copy(std::begin(config.padMasks), std::end(config.padMasks), saved.masks);
    ASSERT_TRUE(settingsSave(getSettingsData()));
    // The reset comes between save and load. Without it the comparisons would pass even if nothing
    // was read back.
    resetInput();
    SettingsData loaded;
    ASSERT_TRUE(settingsLoad(loaded));
    settingsApply(loaded);
    for (i32 a = 0; a < kActionCount; ++a) {
        EXPECT_EQ(config.keyBinding[a], saved.keys[a]) << a;
        EXPECT_EQ(config.padBinding[a], saved.pads[a]) << a;
    }
    for (i32 b = 0; b < CInputConfig::kPadButtons; ++b)
        EXPECT_EQ(config.padMasks[b], saved.masks[b]) << b;
}
