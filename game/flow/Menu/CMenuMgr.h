#pragma once
// The menu layer's one controller: builds the screen of a requested kind,
// runs it once per frame, sees it close and deletes it. It is also the
// mailbox through which scripts and the in-game scene ask for menus, and it
// keeps the item-gain popup's state.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/MenuKind.h"

class CDrawContext;
class CMenuScreen;
class PixieInstance;

class CMenuMgr {
public:
    // Builds the screen of a kind in place of the kind's own class; set by
    // tests, which host screens of their own. Argument: the diary page or the
    // map screen's request, else -1.
    using ScreenMaker = CMenuScreen* (*)(MenuKind kind, i32 argument);

    CMenuMgr();
    // Ends a screen still alive (term, then delete).
    ~CMenuMgr();
    CMenuMgr(const CMenuMgr&) = delete;
    CMenuMgr& operator=(const CMenuMgr&) = delete;

    // Back to no screen and result 1. Leaves the requests of the diary, the
    // map and the pause, the levels mark, the popup's item, pauseClosesMenu,
    // fakeItemGuide and drawContext alone.
    void reset();
    // Each resets, sets the kind and builds the screen.
    void openPauseMenu();
    void openTitleMenu();
    void openMapMenu();
    void openDiaryMenu();
    // Attribute 0 consumables, 1 key items, 2 collection, 4 the talisman
    // screen; any other value opens nothing.
    void openItemMenu(i32 attribute);
    // Applies pendingKind: the new kind's screen, given the manager's draw context.
    void createScreen();
    // One frame of the current screen; 1, 2 or 3 once it has closed (the
    // screen is then gone), 0 while it runs or after it has closed, 1 when
    // nothing was opened.
    i32 update();

    // The item-gain popup: shows for frames (30 a second) at the frame rate;
    // frozen and hidden while a cut-scene runs. Without "ch6110.pxd" loaded
    // there is no instance, the timer and the item work as usual.
    void startItemGain(i32 frames);
    void updateItemGain();
    void drawItemGain();
    // Turns the popup's item into a request for its item page; nothing for
    // an item the table lacks.
    void selectItemKind();
    // The three action icons of a scripted item page along the bottom.
    void drawGuide();

    CMenuScreen* screen = nullptr;
    MenuKind kind = MENU_KIND_NONE;
    MenuKind pendingKind = MENU_KIND_NONE;
    MenuKind previousKind = MENU_KIND_NONE;
    i32 result = 1;
    u8 pauseClosesMenu = 1;
    u8 fakeItemGuide = 0;
    i32 pageResult = -1;
    i32 itemPageRequest = -1;
    i32 diaryPageRequest = -1;
    i32 mapMenuRequest = -1;
    u8 pauseRequest = 0;
    u8 levelsTaken = 0;
    i32 itemGainTimer = 0;
    i32 itemGainItem = -1;
    RefPtr<PixieInstance> itemGainAnim;
    CDrawContext* drawContext = nullptr;
    ScreenMaker screenMaker = nullptr;

private:
    void open(MenuKind kind);
    void endScreen();
    CMenuScreen* makeScreen(MenuKind kind);
};

extern CMenuMgr* g_menuMgr;

// The shut-down's step: releases the popup animation, then deletes the manager.
void deleteMenuMgr();
