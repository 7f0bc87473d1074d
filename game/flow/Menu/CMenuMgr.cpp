/*
 * Turns a menu request into one live screen and runs it until it reports that it has closed. open
 * resets the manager, stores the kind in pendingKind and has createScreen build it; update then
 * runs the screen, reads the result left in the manager and destroys the screen on 1, 2 or 3. The
 * manager owns the screen, so reset and the destructor end one still alive. diaryPageRequest and
 * mapMenuRequest must be set before opening, since makeScreen reads them while building.
 */
#include "flow/Menu/CMenuMgr.h"

#include "Pixie/PixieInstance.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/MapMenu/CMapMenu.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Talisman/CTalismanMenu.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Pause/CPauseMenu.h"
#include "flow/Title/CTitleMenu.h"
#include "framework/Input/CInputConfig.h"

CMenuMgr* g_menuMgr = nullptr;

CMenuMgr::CMenuMgr() { itemGainAnim.reset(); }

CMenuMgr::~CMenuMgr() { endScreen(); }

void CMenuMgr::reset()
{
    pageResult = -1;
    itemPageRequest = -1;
    // Every open comes here; a screen still alive would be lost, so it ends first.
    endScreen();
    kind = MENU_KIND_NONE;
    pendingKind = MENU_KIND_NONE;
    previousKind = MENU_KIND_NONE;
    result = 1;
    itemGainTimer = 0;
    itemGainAnim.reset();
}

void CMenuMgr::open(MenuKind k)
{
    reset();
    pendingKind = k;
    createScreen();
}

void CMenuMgr::openPauseMenu() { open(MENU_KIND_PAUSE); }
void CMenuMgr::openTitleMenu() { open(MENU_KIND_TITLE); }
void CMenuMgr::openMapMenu() { open(MENU_KIND_MAP); }
void CMenuMgr::openDiaryMenu() { open(MENU_KIND_DIARY); }

void CMenuMgr::openItemMenu(i32 attribute)
{
    switch (attribute) {
    case 0: open(MENU_KIND_ITEM_CONSUME); break;
    case 1: open(MENU_KIND_ITEM_KEY); break;
    case 2: open(MENU_KIND_ITEM_COLLECTION); break;
    case 4: open(MENU_KIND_TALISMAN); break;
    // Nothing is reset here, so a screen already open stays open.
    default: break;
    }
}

CMenuScreen* CMenuMgr::makeScreen(MenuKind k)
{
    if (screenMaker) {
        const i32 argument = k == MENU_KIND_DIARY ? diaryPageRequest : k == MENU_KIND_MAP ? mapMenuRequest : -1;
        return screenMaker(k, argument);
    }
    // A kind without its class makes no screen, and its menu state runs empty.
    switch (k) {
    case MENU_KIND_PAUSE: return new CPauseMenu();
    case MENU_KIND_TITLE: return new CTitleMenu();
    case MENU_KIND_ITEM_KEY: return new CItemListMenu(1);
    case MENU_KIND_ITEM_COLLECTION: return new CItemListMenu(2);
    case MENU_KIND_ITEM_CONSUME: return new CItemListMenu(0);
    case MENU_KIND_DIARY: return new CDiaryMenu(diaryPageRequest);
    case MENU_KIND_TALISMAN: return new CTalismanMenu();
    case MENU_KIND_MAP: return new CMapMenu(mapMenuRequest);
    default: return nullptr;
    }
}

void CMenuMgr::createScreen()
{
    if (pendingKind == MENU_KIND_NONE)
        return;
    previousKind = kind;
    kind = pendingKind;
    pendingKind = MENU_KIND_NONE;
    screen = makeScreen(kind);
    // The cast picks out the item list kinds. The item is then spent, so a list opened later does
    // not preselect it again; other screens leave it set.
    if (auto* itemList = dynamic_cast<CItemListMenu*>(screen)) {
        itemList->preselect(itemGainItem);
        itemGainItem = -1;
    }
    if (screen)
        screen->drawContext = drawContext;
}

void CMenuMgr::endScreen()
{
    if (!screen)
        return;
    // The member is cleared before term runs, so a nested call finds no screen and cannot delete
    // it twice.
    CMenuScreen* s = screen;
    screen = nullptr;
    s->term();
    delete s;
}

i32 CMenuMgr::update()
{
    // Taken before createScreen can change the kind: a pause menu built by this very call fails
    // the comparison below, so the press that asked for it does not also close it.
    const MenuKind entryKind = kind;
    createScreen();
    if (kind == MENU_KIND_NONE)
        return 1;
    // Cleared on each call, so a closing value seen below was written during this one. kind
    // survives the screen's end, which is why later calls return 0 here and not 1.
    result = 0;
    if (!screen)
        return 0;
    screen->update();
    // The test for result 0 lets a screen that closed itself keep its own result, without a second
    // cancel sound.
    if (kind == entryKind && kind == MENU_KIND_PAUSE && pauseClosesMenu && result == 0 &&
        getInputConfig().isActionDown(kActionPause)) {
        playMenuSe(menuse::kCancel);
        result = 1;
    }
    if (result == 1 || result == 2 || result == 3)
        endScreen();
    return result;
}

void deleteMenuMgr()
{
    if (!g_menuMgr)
        return;
    g_menuMgr->itemGainAnim.reset();
    delete g_menuMgr;
    g_menuMgr = nullptr;
}
