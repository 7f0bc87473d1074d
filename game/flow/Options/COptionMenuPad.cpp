// The two pad pages: which actions each of the twelve logical buttons
// triggers, and which physical button each logical one is. Both edit working
// copies that survive moves between the two pages and reach the input
// configuration only after Apply and a yes.
#include "flow/Options/COptionMenu.h"

#include "Core/Input/PadState.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Settings/DefaultBindings.h"

#include <bit>

using namespace menuanim;
using namespace optionmenu;

namespace {

// Edits two working copies: workMasks, the physical button behind each logical one, and
// buttonActions, the actions listed on it. enterPadActions loads both from the configuration
// unless the player comes back from the button page, and the two update methods then share cursor,
// subState and the picture of the pad. In state kListCapture one page has its action list open and
// the other waits for a raw pad button. applyPadSettings writes both copies at once, so Apply on
// either page covers both, while each reset method restores only its own.
constexpr i32 kListPanel = 1;
constexpr i32 kPadCursor = 2;
constexpr i32 kListCapture = 4;
constexpr u32 kActionNames = 19200;
constexpr u32 kButtonNames = 19100;

constexpr i32 kAssignable[COptionMenu::kAssignableActions] = {
    kActionPause, kActionDecide, kActionCancel, kActionMenu, kActionApply, kActionRevert,
    kActionPageLeft, kActionPageRight, kActionMessageNext, kActionMessageSkip, kActionAction, kActionOpenItem,
    kActionUseItem, kActionLightSwitch, kActionItemRollLeft, kActionItemRollRight, kActionDash, kActionParallel,
};

// The icon bit of logical button b in icon style 1.
constexpr u32 kStyleOneIcons[kPadButtonsEdited] = {2, 4, 1, 8, 16, 32, 256, 512, 1024, 2048, 64, 128};

// Gives the icon of a logical button, which is unrelated to the masks in workMasks. Button 6
// yields 256 in style 1 and 1 << 6 = 64 otherwise.
u32 iconBit(i32 button)
{
    return getInputConfig().buttonGuide == 1 ? kStyleOneIcons[button] : 1u << button;
}

// The row of the action list under the pointer, -1 for none.
i32 pointedListRow()
{
    for (i32 row = 0; row < COptionMenu::kAssignableActions; ++row)
        if (getMouseState().isInRectXY(391, 86 + 20 * row, 566, 107 + 20 * row))
            return row;
    return -1;
}

} // namespace

i32 padAssignableAction(i32 row)
{
    return row >= 0 && row < COptionMenu::kAssignableActions ? kAssignable[row] : -1;
}

// Fills each button's slots from the left in ascending action order and leaves -1 behind them. The
// slots have to stay packed like this, since the first -1 ends the labels of a button.
void COptionMenu::listPadActions(bool fromDefaults)
{
    const CInputConfig& config = getInputConfig();
    for (auto& slots : buttonActions)
        for (i32& slot : slots)
            slot = -1;
    for (i32 action = 0; action < kActionCount; ++action) {
        const i32 b = fromDefaults ? getDefaultPadBinding(action) : config.padBinding[action];
        // Bindings outside the edited buttons are left out, which also keeps b a valid index.
        if (b < 0 || b >= kPadButtonsEdited)
            continue;
        for (i32& slot : buttonActions[b])
            if (slot == -1) {
                slot = action;
                break;
            }
    }
}

void COptionMenu::enterPadActions()
{
    // Here page still names the page being left. Coming from the button page, the copies may hold
    // edits, so only the labels are rebuilt; a reload would lose them.
    if (page == OPTION_PAGE_PAD_BUTTONS) {
        buildPadActionLabels();
        return;
    }
    const CInputConfig& config = getInputConfig();
    for (i32 i = 0; i < kPadButtonsEdited; ++i)
        workMasks[i] = config.padMasks[i];
    listPadActions(false);
    cursor = 0;
    buildPadActionLabels();
}

void COptionMenu::setupPadActions()
{
    const bool japanese = isJapanese();
    show(anims[6], japanese ? 340 : 350, kCentreX, kCentreY, 0.4f);
    show(anims[0], japanese ? 302 : 303, kCentreX, kCentreY, 0.4f);
    show(anims[3], 400, kCentreX, kCentreY, 0.4f);
    show(anims[4], 330, kCentreX, kCentreY, 0.3f);
    setAnimation(anims[kListPanel], 314);
    place(anims[kListPanel], kCentreX, kCentreY, 0.1f);
    show(anims[kPadCursor], 320, f32(cursorX()), f32(cursorY()), 0.1f);
}

void COptionMenu::setupPadButtons()
{
    show(anims[0], isJapanese() ? 503 : 504, kCentreX, kCentreY, 0.4f);
    show(anims[kPadCursor], 320, f32(cursorX()), f32(cursorY()), 0.1f);
}

void COptionMenu::navigatePad(const Steps& in)
{
    // The wheel does not move over the pad pages.
    const Steps s = in.wheel ? Steps{} : in;
    const CMouseState& mouse = getMouseState();
    if (page == OPTION_PAGE_PAD_ACTIONS && subState == kListCapture) {
        i32 row = listRow;
        if (s.v != 0)
            row = stepList(listRow, s.v, kAssignableActions - 1);
        else if (s.h != 0) {
            // With the list open, left jumps to the first row and right to the last, and the lock
            // stops a held direction there.
            row = s.h < 0 ? 0 : kAssignableActions - 1;
            lockRepeat();
        } else if (mouse.moved) {
            const i32 pointed = pointedListRow();
            if (pointed >= 0)
                row = pointed;
        }
        if (row != listRow) {
            listRow = row;
            playMenuSe(menuse::kCursor);
            place(anims[kPadCursor], f32(cursorX()), f32(cursorY()), 0.1f);
            buildPadActionLabels();
        }
        return;
    }
    // The cursor must stay put while a button is awaited, because it names the logical button that
    // will receive the mask.
    if (page == OPTION_PAGE_PAD_BUTTONS && subState == kListCapture)
        return;
    i32 next = cursor;
    if (s.h == 0 && s.v == 0) {
        if (!mouse.moved)
            return;
        const i32 first = page == OPTION_PAGE_PAD_ACTIONS ? optionrect::kPadActionButton0 : optionrect::kPadButtonButton0;
        for (i32 b = 0; b < kPadButtonsEdited; ++b)
            if (pointing(first + b)) {
                next = b;
                break;
            }
    } else {
        // Horizontal wins over vertical when both are set. Indices 0 to 3 are left, right, up and
        // down, so the neighbour tables have to keep that order.
        const i32 direction = s.h < 0 ? 0 : s.h > 0 ? 1 : s.v < 0 ? 2 : 3;
        next = padPictureButton(cursor).neighbour[direction];
        // One button per press of a held direction.
        lockRepeat();
    }
    if (next != cursor) {
        cursor = next;
        playMenuSe(menuse::kCursor);
        place(anims[kPadCursor], f32(cursorX()), f32(cursorY()), 0.1f);
    }
}

void COptionMenu::closeActionList()
{
    // subState is cleared first because buildPadActionLabels shows the panel and its rows again
    // while it is kListCapture.
    subState = 0;
    setShown(anims[kListPanel], false);
    place(anims[kPadCursor], f32(cursorX()), f32(cursorY()), 0.1f);
    buildPadActionLabels();
}

// Runs the question, then the open list, then the page's commands, each returning before the next
// so that one press acts once. Cancel asks before edits are dropped, while the move to the button
// page doesn't ask, because the copies go along.
void COptionMenu::updatePadActions()
{
    if (runBindingQuestion(&COptionMenu::applyPadSettings, &COptionMenu::resetPadActions))
        return;
    if (subState == kListCapture) {
        navigate();
        if (repeating(kActionDecide) || clicked(optionrect::kActionList)) {
            // A refused assignment leaves the list open, as only a successful one reaches
            // closeActionList.
            assignPadAction(padAssignableAction(listRow));
        } else if (repeating(kActionCancel) || rightPressed()) {
            playMenuSe(menuse::kCancel);
            closeActionList();
        }
        return;
    }
    navigate();
    if (pressed(kActionMenu) || clicked(optionrect::kPadActionMenu)) {
        playMenuSe(menuse::kDecide);
        requestedPage = OPTION_PAGE_PAD_BUTTONS;
    } else if (pressed(kActionDecide) || clicked(optionrect::kPadActionDecide) ||
               (leftPressed() && isMouseOnPadButton(cursor))) {
        playMenuSe(menuse::kDecide);
        subState = kListCapture;
        listRow = 0;
        place(anims[kPadCursor], f32(cursorX()), f32(cursorY()), 0.1f);
        buildPadActionLabels();
    } else if (pressed(kActionCancel) || rightPressed() || clicked(optionrect::kPadActionCancel)) {
        playMenuSe(menuse::kCancel);
        if (isPadEdited())
            openQuestion(OPTION_QUESTION_DISCARD);
        else
            requestedPage = OPTION_PAGE_CONTROLS;
    } else if (pressed(kActionApply) || middlePressed() || clicked(optionrect::kPadActionApply)) {
        if (isPadEdited()) {
            playMenuSe(menuse::kDecide);
            openQuestion(OPTION_QUESTION_APPLY);
        } else {
            playMenuSe(menuse::kRefused);
        }
    } else if (pressed(kActionRevert) || clicked(optionrect::kPadActionRevert)) {
        playMenuSe(menuse::kDecide);
        openQuestion(OPTION_QUESTION_DEFAULTS);
    }
}

// Puts the action on the selected button and takes it off its former one. If it pushes out another
// action, the two exchange places; if no slot is free and it may share with every occupant, it is
// refused and nothing changes.
void COptionMenu::assignPadAction(i32 action)
{
    const i32 s = cursor;
    if (action < 0 || s < 0 || s >= kPadButtonsEdited)
        return;
    // A place on the selected button, displacing an action it may not share with.
    i32 displaced = -1;
    bool placed = false;
    // Slots are tried from the left. With 5 and -1 listed, action 9 takes the free slot if it may
    // share with 5, and otherwise replaces 5, which becomes displaced. The loop stops there, so at
    // most one action is pushed out.
    for (i32& slot : buttonActions[s]) {
        if (slot == action || slot == -1) {
            slot = action;
            placed = true;
            break;
        }
        if (!CInputConfig::canShareBinding(action, slot)) {
            displaced = slot;
            slot = action;
            placed = true;
            break;
        }
    }
    if (!placed) {
        playMenuSe(menuse::kRefused);
        return;
    }
    // Off the other button that listed it; a displaced action takes its place there.
    for (i32 b = 0; b < kPadButtonsEdited; ++b) {
        if (b == s)
            continue;
        i32* slots = buttonActions[b];
        for (i32 j = 0; j < kSlotsPerButton; ++j) {
            if (slots[j] != action)
                continue;
            if (displaced != -1) {
                slots[j] = displaced;
            } else {
                // Closing the gap keeps the slots packed: 3, 7, -1 without 3 becomes 7, -1, -1.
                for (i32 k = j; k + 1 < kSlotsPerButton; ++k)
                    slots[k] = slots[k + 1];
                slots[kSlotsPerButton - 1] = -1;
            }
            // Ends the outer loop too; an action has one binding, so it is listed on one other
            // button at most.
            b = kPadButtonsEdited;
            break;
        }
    }
    playMenuSe(menuse::kDecide);
    closeActionList();
}

void COptionMenu::buildPadActionLabels()
{
    clearWindows();
    for (i32 b = 0; b < kPadButtonsEdited; ++b) {
        const PadPictureButton& p = padPictureButton(b);
        for (i32 j = 0; j < kSlotsPerButton && buttonActions[b][j] != -1; ++j)
            showString(kActionNames + u32(buttonActions[b][j]), f32(p.labelX), f32(p.labelY + 20 * j), 0.2f, 0.6f);
    }
    setWindowColour(showString(19290, 32.0f, 315.0f, 0.2f, 0.6f), 255, 255, 0);
    setWindowColour(showString(19291, 32.0f, 361.0f, 0.2f, 0.6f), 255, 255, 0);
    if (subState != kListCapture)
        return;
    setShown(anims[kListPanel], true);
    for (i32 row = 0; row < kAssignableActions; ++row) {
        const i32 action = padAssignableAction(row);
        const i32 w = showString(kActionNames + u32(action), 380.0f, 92.0f + 20.0f * f32(row), 0.1f, 0.65f);
        bool listed = false;
        for (i32 slot : buttonActions[cursor])
            listed = listed || slot == action;
        if (listed)
            setWindowColour(w, 255, 255, 0);
    }
}

void COptionMenu::resetPadActions()
{
    listPadActions(true);
    buildPadActionLabels();
}

// Looks from the copies towards the configuration: each mask, then whether each listed action is
// bound to the button that lists it. Slot order doesn't count, and -1 is skipped before it could
// index padBinding. Both pages use it, so it sees edits made on either.
bool COptionMenu::isPadEdited() const
{
    const CInputConfig& config = getInputConfig();
    for (i32 b = 0; b < kPadButtonsEdited; ++b) {
        if (workMasks[b] != config.padMasks[b])
            return true;
        for (i32 slot : buttonActions[b])
            if (slot != -1 && config.padBinding[slot] != b)
                return true;
    }
    return false;
}

void COptionMenu::applyPadSettings()
{
    CInputConfig& config = getInputConfig();
    for (i32 b = 0; b < CInputConfig::kPadButtons; ++b)
        config.padMasks[b] = b < kPadButtonsEdited ? workMasks[b] : getDefaultPadMask(b);
    // Defaults go in first and the listed actions overwrite them, so an action in no slot ends on
    // its default button. In the other order the defaults would undo the edits.
    for (i32 action = 0; action < kActionCount; ++action)
        config.padBinding[action] = getDefaultPadBinding(action);
    for (i32 b = 0; b < kPadButtonsEdited; ++b)
        for (i32 slot : buttonActions[b])
            if (slot != -1)
                config.padBinding[slot] = b;
}

bool COptionMenu::isMouseOnPadButton(i32 button) const
{
    if (button < 0 || button >= kPadButtonsEdited)
        return false;
    if (page == OPTION_PAGE_PAD_ACTIONS)
        return pointing(optionrect::kPadActionButton0 + button);
    if (page == OPTION_PAGE_PAD_BUTTONS) {
        // The button page also accepts the row beside the picture. Button 3 gives 69 + 100.5 =
        // 169.5, so its row runs from 169 to 199.
        const i32 top = static_cast<i32>(69.0f + 33.5f * f32(button));
        const i32 bottom = static_cast<i32>(69.0f + 33.5f * f32(button) + 30.0f);
        return pointing(optionrect::kPadButtonButton0 + button) || getMouseState().isInRectXY(587, top, 833, bottom);
    }
    return false;
}

// The offsets dx and dy shift the same picture, so both pages draw one button table at different
// places.
void COptionMenu::drawPadPicture(i32 dx, i32 dy, u32 selectedColour, f32 depth)
{
    for (i32 b = 0; b < kPadButtonsEdited; ++b) {
        const PadPictureButton& p = padPictureButton(b);
        drawKeyIconAt(iconBit(b), false, f32(p.x + dx), f32(p.y + dy), depth, b == cursor ? selectedColour : kWhite);
    }
}

void COptionMenu::drawPadActions()
{
    drawPadPicture(0, 0, kLightBlue, 0.3f);
    static constexpr i32 kActions[] = {kActionMenu, kActionDecide, kActionRevert, kActionApply, kActionCancel};
    static constexpr i32 kRects[] = {optionrect::kPadActionMenu, optionrect::kPadActionDecide,
        optionrect::kPadActionRevert, optionrect::kPadActionApply, optionrect::kPadActionCancel};
    drawGuides(kActions, kRects, 5);
}

void COptionMenu::updatePadButtons()
{
    // This page asks no discard question.
    if (runBindingQuestion(&COptionMenu::applyPadSettings, &COptionMenu::resetPadButtons))
        return;
    if (subState == kListCapture) {
        // A sequence aims at sequentialButton, a single capture at cursor, with -1 meaning no
        // sequence.
        const i32 target = sequentialButton != -1 ? sequentialButton : cursor;
        bool over = false;
        if (capturePadButton(target)) {
            // Each captured button moves the sequence on by one; after button 11 the count reaches
            // 12 and it ends. A single capture fails the first test and ends at once, leaving -1
            // as it is.
            if (sequentialButton != -1 && ++sequentialButton < kPadButtonsEdited) {
                cursor = sequentialButton;
                place(anims[kPadCursor], f32(cursorX()), f32(cursorY()), 0.1f);
            } else {
                over = true;
            }
        } else if (pressed(kActionCancel) || rightPressed()) {
            // Masks already captured in a sequence stay in workMasks; cancelling only stops the
            // rest.
            playMenuSe(menuse::kCancel);
            over = true;
        }
        if (over) {
            sequentialButton = -1;
            subState = 0;
        }
        return;
    }
    navigate();
    if (pressed(kActionCancel) || pressed(kActionMenu) || rightPressed() || clicked(optionrect::kPadButtonCancel)) {
        playMenuSe(menuse::kCancel);
        requestedPage = OPTION_PAGE_PAD_ACTIONS;
    } else if (pressed(kActionDecide) || clicked(optionrect::kPadButtonDecide) ||
               (leftPressed() && isMouseOnPadButton(cursor))) {
        playMenuSe(menuse::kDecide);
        subState = kListCapture;
    } else if (pressed(kActionPause) || clicked(optionrect::kPadButtonPause)) {
        sequentialButton = 0;
        cursor = 0;
        place(anims[kPadCursor], f32(cursorX()), f32(cursorY()), 0.1f);
        playMenuSe(menuse::kDecide);
        subState = kListCapture;
    } else if (pressed(kActionRevert) || clicked(optionrect::kPadButtonRevert)) {
        playMenuSe(menuse::kDecide);
        openQuestion(OPTION_QUESTION_DEFAULTS);
    } else if (pressed(kActionApply) || middlePressed() || clicked(optionrect::kPadButtonApply)) {
        if (isPadEdited()) {
            playMenuSe(menuse::kDecide);
            openQuestion(OPTION_QUESTION_APPLY);
        } else {
            playMenuSe(menuse::kRefused);
        }
    }
}

// The raw pad word is read before anything else, so the controller's Cancel
// button is taken like any other; only the Cancel key or a right click cancels.
bool COptionMenu::capturePadButton(i32 t)
{
    if (t < 0 || t >= kPadButtonsEdited)
        return false;
    // The constant keeps bits 0 to 11 and 24 to 31 and drops those between.
    const u32 word = g_padState.triggered & 0xFF000FFFu;
    if (word == 0)
        return false;
    // Of several buttons pressed together the lowest bit counts: 0x30 gives 0x10.
    const u32 bit = 1u << std::countr_zero(word);
    for (i32 b = 0; b < kPadButtonsEdited; ++b)
        if (b != t && workMasks[b] == bit) {
            // The two buttons exchange masks instead of both ending on the same one. If t has 0x10
            // and takes 0x20 from b, b ends with 0x10.
            workMasks[b] = workMasks[t];
            break;
        }
    workMasks[t] = bit;
    buildPadButtonLabels();
    playMenuSe(menuse::kDecide);
    return true;
}

// Restores the masks alone; the action lists keep their edits, and the configuration waits for
// Apply.
void COptionMenu::resetPadButtons()
{
    for (i32 b = 0; b < kPadButtonsEdited; ++b)
        workMasks[b] = getDefaultPadMask(b);
    buildPadButtonLabels();
}

void COptionMenu::buildPadButtonLabels()
{
    clearWindows();
    for (i32 i = 0; i < kPadButtonsEdited; ++i) {
        const u32 mask = workMasks[i];
        // A mask with no bit or several has no single name, so its row stays blank.
        if (!std::has_single_bit(mask))
            continue;
        const i32 k = std::countr_zero(mask);
        if (k >= 12 && k <= 15)
            continue;
        // The numbering closes the gap at bits 12 to 15: bit 0 is name 1, bit 11 name 12, bit 16
        // name 13 and bit 31 name 28.
        const u32 n = u32(k < 12 ? k + 1 : k - 3);
        showString(kButtonNames + n, 640.0f, 67.0f + 33.5f * f32(i), 0.1f, 1.0f);
    }
}

void COptionMenu::drawPadButtons()
{
    const bool capturing = subState == kListCapture;
    drawPadPicture(kPadButtonPageDx, kPadButtonPageDy, capturing ? kCyan : kLightBlue, 0.3f);
    for (i32 i = 0; i < kPadButtonsEdited; ++i)
        drawKeyIconAt(iconBit(i), false, 590.0f, 69.0f + 33.5f * f32(i), 0.1f,
            capturing && i == cursor ? kCyan : kWhite);
    static constexpr i32 kActions[] = {kActionPause, kActionDecide, kActionApply, kActionRevert, kActionCancel};
    static constexpr i32 kRects[] = {optionrect::kPadButtonPause, optionrect::kPadButtonDecide,
        optionrect::kPadButtonApply, optionrect::kPadButtonRevert, optionrect::kPadButtonCancel};
    // An action and the rectangle at the same index belong together, and the count must match both
    // arrays.
    drawGuides(kActions, kRects, 5);
}
