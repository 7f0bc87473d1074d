// The top page: closing, the menu page, the quit question and the minimap
// scroll.
#include "flow/Pause/CPauseMenu.h"

#include "Core/File/CFileHandle.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "flow/Pause/PauseShared.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/ResourceFiles/CTextureFile.h"

#include <algorithm>
#include <cmath>

using namespace pausemenu;
using optionmenu::leftHeld;
using optionmenu::leftPressed;
using optionmenu::middlePressed;
using optionmenu::pressed;
using optionmenu::rightPressed;

namespace {

constexpr i32 kSeMenu = 24;
constexpr f32 kScrollSpeed = 10.0f;
constexpr f32 kFastScroll = 3.0f;
constexpr f32 kScrollDecay = 0.66f;

bool held(i32 action) { return getInputConfig().isActionPress(action); }

// Low first, then high: a picture smaller than the screen keeps its
// top-left corner at the high end instead of leaving the clamp undefined.
i32 clampOffset(i32 v, i32 low, i32 high) { return std::min(std::max(v, low), high); }

} // namespace

void CPauseMenu::updateTop()
{
    // Returns straight after term, so nothing below asks for a state or starts an animation on an
    // ended menu.
    if (pressed(kActionCancel) || rightPressed() || rects[kAreaClose].clicked()) {
        playMenuSe(menuse::kCancel);
        if (g_menuMgr)
            g_menuMgr->result = 1;
        term();
        return;
    }
    if (pressed(kActionMenu) || middlePressed() || rects[kAreaMenu].clicked()) {
        playMenuSe(kSeMenu);
        nextState = PAUSE_MENU_STATE_MENU;
        cursor = 0;
    } else if (pressed(kActionRevert) || rects[kAreaQuit].clicked()) {
        playMenuSe(menuse::kDecide);
        quitAsked = 1;
        // The question opens on No, which is 1, so a second quick press of decide declines.
        // Animation 1242 is the one updateQuitQuestion uses for No; English adds 3.
        quitCursor = 1;
        menuanim::show(anims[6], 1242 + 3 * (english() ? 1 : 0), menuanim::kCentreX, menuanim::kCentreY, 0.0f);
    }
    if (playerGroup != 1)
        scroll();
}

// Works on a speed kept between updates: it fades first, then keys or a drag may replace it, and
// at the end it moves the clamped offsets.
void CPauseMenu::scroll()
{
    // Without new input a speed of 10 fades to 6.6, 4.4, 2.9, 1.9 and 1.3. The sixth pass gives
    // 0.8, which is below 1 and becomes 0, so the glide ends.
    if (scrollVX != 0 || scrollVY != 0) {
        scrollVX *= kScrollDecay;
        scrollVY *= kScrollDecay;
        if (std::fabs(scrollVX) < 1.0f)
            scrollVX = 0;
        if (std::fabs(scrollVY) < 1.0f)
            scrollVY = 0;
    }
    const bool up = held(kActionUp), down = held(kActionDown), left = held(kActionLeft), right = held(kActionRight);
    const CMouseState& mouse = getMouseState();
    if (up || down || left || right) {
        const f32 dx = (left ? 1.0f : 0.0f) - (right ? 1.0f : 0.0f);
        const f32 dy = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
        const f32 factor = held(kActionPageRight) ? kFastScroll : 1.0f;
        // Dividing by the length makes diagonals as fast as straight moves: up and left give a
        // length of 1.41, so each axis gets 7.07. Opposite keys cancel to a length of 0, which
        // must not be a divisor.
        const f32 len = std::sqrt(dx * dx + dy * dy);
        scrollVX = len > 0 ? dx / len * kScrollSpeed * factor : 0.0f;
        scrollVY = len > 0 ? dy / len * kScrollSpeed * factor : 0.0f;
    } else if (leftHeld() && !leftPressed()) {
        const f32 x = static_cast<f32>(mouse.getX()), y = static_cast<f32>(mouse.getY());
        if (x >= 0 && y >= 0 && dragPrevX >= 0 && dragPrevY >= 0) {
            scrollVX = x - dragPrevX;
            scrollVY = y - dragPrevY;
        }
        dragPrevX = x;
        dragPrevY = y;
    } else {
        dragPrevX = dragPrevY = -1;
    }
    // Without the picture there is nothing to scroll.
    if (!minimapTexture)
        return;
    const i32 tw = static_cast<i32>(minimapTexture->width), th = static_cast<i32>(minimapTexture->height);
    // The cast drops the fraction, so 7.07 moves 7. For a picture 1500 wide, x stays from -540 to
    // 0.
    mapOffsetX = clampOffset(mapOffsetX + static_cast<i32>(scrollVX), 960 - tw, 0);
    // Drawing adds the margin to y, so the range is shifted by it and the drawn top stays between
    // 544 - th and 0.
    mapOffsetY = clampOffset(mapOffsetY + static_cast<i32>(scrollVY), 544 - th - margin(), -margin());
    placeMarker();
}

void CPauseMenu::updateQuitQuestion()
{
    const i32 e = english() ? 1 : 0;
    const i32 before = quitCursor;
    // With 0 for Yes and 1 for No, left and right both just switch.
    if (pressed(kActionLeft) || pressed(kActionRight))
        quitCursor ^= 1;
    else if (getMouseState().moved) {
        if (quitCursor == 0 && rects[kAreaNo].holdsPointer())
            quitCursor = 1;
        else if (quitCursor == 1 && rects[kAreaYes].holdsPointer())
            quitCursor = 0;
    }
    if (quitCursor != before) {
        playMenuSe(menuse::kCursor);
        menuanim::setAnimation(anims[6], (quitCursor == 0 ? 1241 : 1242) + 3 * e);
    }
    const bool decide = pressed(kActionDecide);
    // Refusing is tested first, so a cancel wins over a click on Yes in the same update.
    if (pressed(kActionCancel) || (decide && quitCursor == 1) || rightPressed() ||
        (rects[kAreaNo].clicked() && quitCursor == 1)) {
        playMenuSe(menuse::kCancel);
        quitAsked = 0;
        menuanim::setShown(anims[6], false);
    } else if ((decide && quitCursor == 0) || rects[kAreaYes].clicked()) {
        getDisplaySettings().quit.store(1);
    }
}
