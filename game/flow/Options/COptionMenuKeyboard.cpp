// The keyboard page: one of the two default layouts or a custom one whose
// keys are captured one action at a time, clashes settled by exchange.
#include "flow/Options/COptionMenu.h"

#include "Core/Input/CKeyboardDevice.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Settings/DefaultBindings.h"

#include <algorithm>

using namespace menuanim;
using namespace optionmenu;

namespace {

// Edits key bindings in a working copy, workKeys, under one of three layouts. enterKeyboard loads
// the copy from the input configuration and finds which layout it matches; updateKeyboard then
// gives way first to an open question, next to a capture in progress, and only after that reads
// navigation and commands. The action being edited is scroll + cursor throughout. The
// configuration changes only when applyKeyboard runs from the question, and the labels must be
// rebuilt whenever scroll or layout changes, because drawKeyboard draws icons only.
constexpr i32 kCapture = 4;
constexpr u32 kActionNames = 19200;
constexpr i32 kLastRow = COptionMenu::kKeyboardRows - 1;
constexpr i32 kScrollStep = 3;
// arrowHold is 1 after a click and grows by one per update while the button stays down on an
// arrow. The first repeat comes at 19, 18 updates later; the count then falls back to 11, so later
// repeats come every 8.
constexpr i32 kArrowRepeatAt = 19;
constexpr i32 kArrowRepeatFrom = 11;
// The first action that shares nothing (Pause and after may).
constexpr i32 kFirstSharingAction = 5;

// The scan codes a capture takes, as inclusive ranges.
struct CodeRange {
    u32 first, last;
};
// Codes between the ranges can't be bound. None of the ranges contains 0, which lets captureKey
// use 0 for no key found.
constexpr CodeRange kBindableKeys[] = {
    {1, 55}, {57, 57}, {59, 68}, {71, 88}, {125, 146}, {156, 157}, {181, 181}, {199, 211},
};

// The mouse button shown beside an action's key (1 left, 8 right, 64 middle, 0 none).
constexpr u32 kMouseMarks[kActionCount] = {
    1, 1, 1, 1, 0, 1, 8, 0, 64, 0, 64, 64, 1, 8, 1, 8, 64, 0, 0, 0, 0, 0, 64, 64, 64, 64,
};

f32 rowY(f32 base, i32 row) { return base + 33.5f * static_cast<f32>(row); }

} // namespace

// Tries layout 0 before layout 1 and needs every action to match, so one changed key makes the
// result custom. A custom set that happens to equal a default is reported as that default.
i32 findKeyboardLayout()
{
    const CInputConfig& config = getInputConfig();
    for (i32 layout = 0; layout < 2; ++layout) {
        bool same = true;
        for (i32 a = 0; a < kActionCount && same; ++a)
            same = config.keyBinding[a] == getDefaultKeyBinding(layout, a);
        if (same)
            return layout;
    }
    return KEY_LAYOUT_CUSTOM;
}

void COptionMenu::enterKeyboard()
{
    cursor = 0;
    scroll = 0;
    const CInputConfig& config = getInputConfig();
    std::copy(std::begin(config.keyBinding), std::end(config.keyBinding), workKeys);
    keyLayout = findKeyboardLayout();
    buildKeyboardLabels();
}

void COptionMenu::setupKeyboard()
{
    show(anims[0], isJapanese() ? 84 : 89, kCentreX, kCentreY, 0.4f);
    for (i32 i = 1; i <= 7; ++i)
        place(anims[i], kCentreX, kCentreY, 0.4f);
    setKeyboardLayoutVisuals();
}

// Anims 2 and 3 appear only with a default layout and 4 to 7 only with the custom one, while 1
// serves both. It has to run after each change of keyLayout.
void COptionMenu::setKeyboardLayoutVisuals()
{
    const bool japanese = isJapanese();
    const bool custom = keyLayout == KEY_LAYOUT_CUSTOM;
    setShown(anims[1], true);
    setSpeed(anims[1], 0.0f);
    if (custom) {
        setAnimation(anims[1], japanese ? 98 : 99);
    } else {
        setAnimation(anims[1], japanese ? 81 : 86);
        setFrame(anims[1], static_cast<u32>(keyLayout));
    }
    setShown(anims[2], !custom);
    setShown(anims[3], !custom);
    if (!custom) {
        setAnimation(anims[2], keyLayout == 0 ? 88 : 95);
        setAnimation(anims[3], keyLayout == 0 ? (japanese ? 90 : 91) : (japanese ? 96 : 97));
    }
    for (i32 i = 4; i <= 7; ++i)
        setShown(anims[i], custom);
    if (custom) {
        setAnimation(anims[4], 210);
        setAnimation(anims[5], japanese ? 214 : 216);
        setAnimation(anims[6], japanese ? 220 : 221);
        setAnimation(anims[7], 222);
        setSpeed(anims[7], 0.0f);
    }
}

// Moves the selection only on the custom layout while subState is 0. A vertical step moves cursor
// first; the wheel and the arrows move scroll alone.
void COptionMenu::navigateKeyboard(const Steps& s)
{
    if (subState != 0 || keyLayout != KEY_LAYOUT_CUSTOM)
        return;
    const i32 oldCursor = cursor, oldScroll = scroll;
    const CMouseState& mouse = getMouseState();
    if (s.v == 0) {
        // h is not used here: the wheel scrolls the list.
        const bool up = (mouse.events & mouseevent::kWheelUp) || clicked(optionrect::kScrollUp);
        const bool down = !up && ((mouse.events & mouseevent::kWheelDown) || clicked(optionrect::kScrollDown));
        if (up || down) {
            scroll = std::clamp(scroll + (up ? -kScrollStep : kScrollStep), 0, kMaxScroll);
            arrowHold = 1;
        } else if (arrowHold > 0) {
            const bool onUp = pointing(optionrect::kScrollUp);
            if (leftHeld() && (onUp || pointing(optionrect::kScrollDown))) {
                if (++arrowHold >= kArrowRepeatAt) {
                    arrowHold = kArrowRepeatFrom;
                    scroll = std::clamp(scroll + (onUp ? -kScrollStep : kScrollStep), 0, kMaxScroll);
                }
            } else {
                arrowHold = 0;
            }
        }
        // A pointer at rest is ignored, or it would pull the cursor back after every step made
        // with the keys.
        if (mouse.moved)
            for (i32 row = 0; row < kKeyboardRows; ++row)
                if (mouse.isInRectXY(163, static_cast<i32>(rowY(115.0f, row)), 795, static_cast<i32>(rowY(143.0f, row)))) {
                    cursor = row;
                    break;
                }
    } else {
        arrowHold = 0;
        cursor += s.v;
        // At an edge row the list scrolls by one under a fixed cursor, and wraps only when no
        // scrolling is left. From cursor 0 and scroll 0, a step up selects kLastRow at kMaxScroll.
        // The lock at either end makes a held direction stop there instead of wrapping straight
        // away.
        if (cursor < 0) {
            if (scroll > 0) {
                cursor = 0;
                if (--scroll == 0)
                    lockRepeat();
            } else {
                cursor = kLastRow;
                scroll = kMaxScroll;
            }
        } else if (cursor > kLastRow) {
            if (scroll < kMaxScroll) {
                cursor = kLastRow;
                if (++scroll == kMaxScroll)
                    lockRepeat();
            } else {
                cursor = 0;
                scroll = 0;
            }
        } else if ((cursor == 0 && scroll == 0) || (cursor == kLastRow && scroll == kMaxScroll)) {
            lockRepeat();
        }
    }
    if (cursor != oldCursor || scroll != oldScroll) {
        buildKeyboardLabels();
        playMenuSe(menuse::kCursor);
    }
}

void COptionMenu::updateKeyboard()
{
    // The question after Apply or Revert answers first.
    if (runBindingQuestion(&COptionMenu::applyKeyboard, &COptionMenu::resetKeyboard))
        return;
    // A key being captured for the row.
    if (subState == kCapture) {
        if (captureKey())
            subState = 0;
        return;
    }
    // Moving between the rows.
    navigate();
    // The layout, wrapping over the three.
    i32 layout = keyLayout;
    // Adding 2 modulo 3 steps back without going negative: 0 becomes 2, and 2 becomes 1. workKeys
    // isn't touched, so custom edits survive a look at the default layouts.
    if (pressed(kActionPageLeft) || clicked(optionrect::kLayoutLeft) || clicked(optionrect::kKeyPageLeft))
        layout = (keyLayout + 2) % 3;
    else if (pressed(kActionPageRight) || clicked(optionrect::kLayoutRight) || clicked(optionrect::kKeyPageRight))
        layout = (keyLayout + 1) % 3;
    if (layout != keyLayout) {
        keyLayout = layout;
        playMenuSe(menuse::kCursor);
        setKeyboardLayoutVisuals();
        buildKeyboardLabels();
    }
    // A click on the selected row starts a capture.
    const bool onSelectedRow = getMouseState().isInRectXY(163, static_cast<i32>(rowY(115.0f, cursor)), 795,
        static_cast<i32>(rowY(143.0f, cursor)));
    if (repeating(kActionApply) || middlePressed() || clicked(optionrect::kKeyApply)) {
        if (isKeyboardEdited()) {
            playMenuSe(menuse::kDecide);
            openQuestion(OPTION_QUESTION_APPLY);
        } else {
            playMenuSe(menuse::kRefused);
        }
    } else if ((repeating(kActionDecide) || (leftPressed() && onSelectedRow)) && keyLayout == KEY_LAYOUT_CUSTOM) {
        // A default layout's rows are not shown, so Decide starts no capture there.
        playMenuSe(menuse::kDecide);
        subState = kCapture;
    } else if (repeating(kActionCancel) || rightPressed() || clicked(optionrect::kKeyCancel)) {
        playMenuSe(menuse::kCancel);
        if (isKeyboardEdited())
            openQuestion(OPTION_QUESTION_DISCARD);
        else
            requestedPage = OPTION_PAGE_CONTROLS;
    } else if (pressed(kActionRevert) || clicked(optionrect::kKeyRevert)) {
        playMenuSe(menuse::kDecide);
        openQuestion(OPTION_QUESTION_DEFAULTS);
    }
}

// The keys are looked at first, so the key bound to Cancel is captured like
// any other; the pad's Cancel button or a right click cancels.
bool COptionMenu::captureKey()
{
    u32 k = 0;
    for (const CodeRange& range : kBindableKeys) {
        for (u32 code = range.first; code <= range.last && k == 0; ++code)
            if (g_keyboard.keyTriggered(code))
                k = code;
        if (k != 0)
            break;
    }
    if (k == 0) {
        if (pressed(kActionCancel) || rightPressed()) {
            playMenuSe(menuse::kCancel);
            return true;
        }
        return false;
    }
    const i32 key = static_cast<i32>(k);
    const i32 t = scroll + cursor;
    // The old key is read before any entry changes, because the clashing actions are handed it.
    const i32 old = workKeys[t];
    for (i32 u = 0; u < kActionCount; ++u) {
        if (u == t || workKeys[u] != key)
            continue;
        // Actions 0 to 4 hold their key alone, so an action from 5 up that takes one trades keys
        // across the whole table. With old 30 and key 17, each 17 becomes 30 and each 30 becomes
        // 17, which also sets entry t. As u ascends, this case is met before any single entry has
        // been rewritten.
        if (t >= kFirstSharingAction && u < kFirstSharingAction) {
            // A movement key or Pause is never shared: the two keys change places everywhere.
            for (i32& code : workKeys)
                code = code == old ? key : code == key ? old : code;
            playMenuSe(menuse::kDecide);
            return true;
        }
        // Otherwise each clashing action is judged by itself. It gets the old key of t if t is one
        // of the first five or the pair may not share; a permitted pair keeps the same key.
        // Pressing the key t already has changes nothing.
        if (t < kFirstSharingAction || !CInputConfig::canShareBinding(t, u))
            workKeys[u] = old;
    }
    workKeys[t] = key;
    playMenuSe(menuse::kDecide);
    return true;
}

void COptionMenu::applyKeyboard()
{
    CInputConfig& config = getInputConfig();
    if (keyLayout == KEY_LAYOUT_CUSTOM)
        std::copy(std::begin(workKeys), std::end(workKeys), config.keyBinding);
    else
        config.resetKeyboardBindings(static_cast<u32>(keyLayout));
}

// Changes only the page: workKeys and the shown layout go to default 0, and the configuration
// waits for Apply. Switching to custom afterwards starts from these keys.
void COptionMenu::resetKeyboard()
{
    for (i32 a = 0; a < kActionCount; ++a)
        workKeys[a] = getDefaultKeyBinding(0, a);
    keyLayout = 0;
    setKeyboardLayoutVisuals();
    buildKeyboardLabels();
}

// On a default layout the test is whether the configuration already matches it; on the custom one
// workKeys is compared entry by entry. Switching to custom therefore doesn't count as an edit
// while workKeys still equals the configuration.
bool COptionMenu::isKeyboardEdited() const
{
    if (keyLayout != KEY_LAYOUT_CUSTOM)
        return keyLayout != findKeyboardLayout();
    const CInputConfig& config = getInputConfig();
    return !std::equal(std::begin(workKeys), std::end(workKeys), config.keyBinding);
}

// Windows are cleared even for a default layout, so that old rows vanish when the layout changes.
// Text numbers follow the action: scroll 3 and row 2 show text 19205.
void COptionMenu::buildKeyboardLabels()
{
    clearWindows();
    if (keyLayout != KEY_LAYOUT_CUSTOM)
        return;
    for (i32 i = 0; i < kKeyboardRows; ++i)
        showString(kActionNames + u32(scroll + i), 175.0f, rowY(118.0f, i), 0.1f, 0.7f);
}

void COptionMenu::drawKeyboard()
{
    if (keyLayout == KEY_LAYOUT_CUSTOM)
        for (i32 i = 0; i < kKeyboardRows && scroll + i < kActionCount; ++i) {
            const i32 action = scroll + i;
            const u32 colour = i != cursor ? kWhite : subState == kCapture ? kCyan : kLightBlue;
            const f32 y = rowY(116.0f, i);
            drawKeyIconAt(static_cast<u32>(workKeys[action]), true, 537.0f, y, 0.1f, colour);
            if (kMouseMarks[action] != 0)
                drawMouseIconAt(kMouseMarks[action], 689.0f, y, 0.1f);
        }
    const bool japanese = isJapanese();
    // The x tables run parallel to kActions; an added action needs an entry in all three and a
    // higher loop count.
    static constexpr i32 kActions[] = {kActionPageLeft, kActionPageRight, kActionApply, kActionRevert, kActionCancel};
    static constexpr f32 kEnglishX[] = {136, 166, 352, 526, 723};
    static constexpr f32 kJapaneseX[] = {153, 183, 386, 552, 728};
    for (i32 i = 0; i < 5; ++i)
        drawGuideIcon(kActions[i], japanese ? kJapaneseX[i] : kEnglishX[i], 0.3f);
}
