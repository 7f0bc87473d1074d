// The controls page: the button icon style, and the way to the keyboard and
// pad pages.
#include "flow/Options/COptionMenu.h"

#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"

using namespace menuanim;
using namespace optionmenu;

namespace {

constexpr i32 kStyleItem = 0;
constexpr i32 kKeyboardItem = 1;
constexpr i32 kPadItem = 2;
constexpr i32 kLastStyle = 2;

} // namespace

void COptionMenu::setupControls()
{
    // The animation serves as a set of still pictures: speed 0 stops it and the frame number is
    // the icon style.
    show(anims[0], isJapanese() ? 10 : 11, kCentreX, kCentreY, 0.4f);
    setSpeed(anims[0], 0.0f);
    setFrame(anims[0], getInputConfig().buttonGuide);
    show(anims[1], 1000, f32(cursorX()), f32(cursorY()), 0.3f);
}

void COptionMenu::navigateControls(const Steps& s)
{
    if (s.h == 0) {
        if (s.v != 0) {
            selectItem(stepList(cursor, s.v, 2), 0.3f);
            return;
        }
        // The styles take clicks only while the cursor is on their row; moving the mouse over the
        // row brings it there.
        if (cursor == kStyleItem)
            for (i32 style = 0; style <= kLastStyle; ++style)
                if (clicked(optionrect::kStyle0 + style)) {
                    setButtonGuide(style);
                    return;
                }
        if (getMouseState().moved)
            for (i32 row = 0; row < 3; ++row)
                if (pointing(optionrect::kControlsRow0 + row)) {
                    selectItem(row, 0.3f);
                    return;
                }
        return;
    }
    // Sideways input has a meaning on the style row alone.
    if (cursor != kStyleItem)
        return;
    // Keys wrap past the ends; the wheel stops there.
    i32 style = static_cast<i32>(getInputConfig().buttonGuide) + s.h;
    if (style < 0)
        style = s.wheel ? 0 : kLastStyle;
    else if (style > kLastStyle)
        style = s.wheel ? kLastStyle : 0;
    if (style == 0 || style == kLastStyle)
        lockRepeat();
    setButtonGuide(style);
}

// Writes the shared input configuration at once, with no Apply step. An unchanged style returns
// early, so the sound marks real changes only.
void COptionMenu::setButtonGuide(i32 style)
{
    CInputConfig& config = getInputConfig();
    if (static_cast<i32>(config.buttonGuide) == style)
        return;
    playMenuSe(menuse::kCursor);
    config.buttonGuide = static_cast<u32>(style);
    setAnimation(anims[0], isJapanese() ? 10 : 11);
    setFrame(anims[0], static_cast<u32>(style));
}

void COptionMenu::updateControls()
{
    navigate();
    // A row click counts only on the row under the cursor. As navigate runs first, a mouse move
    // onto a row can select it in the same frame.
    const bool onRow = (cursor == kKeyboardItem || cursor == kPadItem) && clicked(optionrect::kControlsRow0 + cursor);
    if (pressed(kActionDecide) || clicked(optionrect::kControlsDecide) || onRow) {
        if (cursor == kKeyboardItem) {
            playMenuSe(menuse::kDecide);
            requestedPage = OPTION_PAGE_KEYBOARD;
        } else if (cursor == kPadItem) {
            playMenuSe(menuse::kDecide);
            requestedPage = OPTION_PAGE_PAD_ACTIONS;
        }
        // Also taken on the style row, where decide does nothing, so cancel is not looked at in
        // that frame.
        return;
    }
    if (pressed(kActionCancel) || rightPressed() || clicked(optionrect::kBack)) {
        playMenuSe(menuse::kCancel);
        requestedPage = OPTION_PAGE_TOP;
    }
}

void COptionMenu::drawControls()
{
    drawGuideIcon(kActionDecide, 650.0f, 0.1f);
    drawGuideIcon(kActionCancel, 830.0f, 0.1f);
}
