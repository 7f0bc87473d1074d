// The menu page (items, diary, options) and the screens it runs inside the
// pause menu.
#include "flow/Pause/CPauseMenu.h"

#include "flow/Diary/CDiaryMenu.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/COptionMenu.h"
#include "flow/Options/OptionMenuShared.h"
#include "flow/Pause/PauseShared.h"
#include "framework/Input/CMouseState.h"

using namespace pausemenu;
using optionmenu::leftPressed;
using optionmenu::pressed;
using optionmenu::repeating;
using optionmenu::rightPressed;

namespace {

constexpr i32 kSeItems = 21;
constexpr i32 kSeBack = 25;
constexpr i32 kSeDiary = 26;

} // namespace

void CPauseMenu::updateMenu()
{
    // The closing animation lies 3 above an item's base: with a base of 1210, (1213 - 1210) % 10
    // is 3. Input is ignored until it has ended, then the top page is asked for.
    if (menuClosing || (menuanim::animationNumber(anims[5]) - itemAnimation(0)) % 10 == 3) {
        // An empty instance counts as ended, so the page also closes unseen.
        if (menuanim::animationEnded(anims[5]))
            nextState = PAUSE_MENU_STATE_TOP;
        return;
    }
    // Moves before the click is tested, so a pointer that reaches an item and clicks in the same
    // update chooses that item and not the one highlighted before.
    moveMenuCursor();
    const bool onItem = rects[kAreaItem0 + cursor].clicked();
    if (pressed(kActionDecide) || rects[kAreaDecide].clicked() || onItem) {
        chooseItem();
        return;
    }
    if (repeating(kActionCancel) || rightPressed() || rects[kAreaBack].clicked()) {
        playMenuSe(kSeBack);
        for (i32 i = 0; i < kItems; ++i)
            menuanim::setAnimation(anims[5 + i], itemAnimation(i) + 3);
        if (playerGroup != 1)
            menuanim::setAnimation(anims[8], talismanAnimation() + 2);
        menuClosing = true;
    }
}

void CPauseMenu::moveMenuCursor()
{
    const i32 before = cursor;
    bool keys = false;
    if (repeating(kActionUp)) {
        keys = true;
        const bool wrapped = cursor == 0;
        cursor = wrapped ? kItems - 1 : cursor - 1;
        while (!itemEnabled[cursor] && cursor > 0)
            --cursor;
        // A step onto the first item locks the repeat, such as from 1 to 0. The wrap from 0 to the
        // last item doesn't.
        if (!wrapped && cursor == 0)
            optionmenu::lockRepeat();
    } else if (repeating(kActionDown)) {
        keys = true;
        const bool wrapped = cursor == kItems - 1;
        cursor = wrapped ? 0 : cursor + 1;
        while (!itemEnabled[cursor] && cursor < kItems - 1)
            ++cursor;
        if (!wrapped && cursor == kItems - 1)
            optionmenu::lockRepeat();
    }
    // The pointer counts only when it has moved and no key did, so a mouse left lying on an item
    // can't pull the cursor back.
    if (!keys && getMouseState().moved)
        for (i32 i = 0; i < kItems; ++i)
            if (itemEnabled[i] && rects[kAreaItem0 + i].holdsPointer())
                cursor = i;
    // Going on with an unchanged cursor would restart the item's animation and repeat the sound.
    if (cursor == before)
        return;
    // Offset 1 from an item's base is for gaining the highlight, 2 for losing it.
    menuanim::setAnimation(anims[5 + cursor], itemAnimation(cursor) + 1);
    menuanim::setAnimation(anims[5 + before], itemAnimation(before) + 2);
    playMenuSe(menuse::kCursor);
}

void CPauseMenu::chooseItem()
{
    switch (cursor) {
    case 0:
        playMenuSe(kSeItems);
        nextState = PAUSE_MENU_STATE_ITEMS;
        break;
    case 1:
        if (flagSet(kDiaryFlag)) {
            playMenuSe(kSeDiary);
            nextState = PAUSE_MENU_STATE_DIARY;
        } else {
            // nextState is left alone, so a refused diary keeps the menu page open.
            playMenuSe(menuse::kRefused);
        }
        break;
    default:
        playMenuSe(menuse::kDecide);
        nextState = PAUSE_MENU_STATE_OPTIONS;
        break;
    }
}

void CPauseMenu::updateInner()
{
    // The conditional needs one common pointer type, hence the casts. A state other than items or
    // diary selects the options.
    CMenuScreen* inner = state == PAUSE_MENU_STATE_ITEMS   ? static_cast<CMenuScreen*>(itemList)
                         : state == PAUSE_MENU_STATE_DIARY ? static_cast<CMenuScreen*>(diary)
                                                           : static_cast<CMenuScreen*>(optionMenu);
    if (!inner) {
        nextState = PAUSE_MENU_STATE_TOP;
        return;
    }
    inner->drawContext = drawContext;
    inner->update();
    // An inner screen reports its end in the same field that updateTop sets to 1 to close the
    // pause menu itself, so the value is taken back before it can be read as that.
    if (g_menuMgr && g_menuMgr->result == 1) {
        g_menuMgr->result = 0;
        nextState = PAUSE_MENU_STATE_MENU;
    }
}
