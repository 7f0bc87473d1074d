#pragma once
// The pause menu. Its top page shows, for the second protagonist, the
// current area's minimap with the explored cells and a marker on the
// player, for the first protagonist a background picture, and over both a
// hint chosen from the progress flags. From there the player opens the menu
// page (items, diary, options), asks to quit the program, or closes the
// pause menu (result 1). The menu page's items run the item list, the diary
// and the options screen inside this one.
//
// The pictures are instances of object "6010" of "ch6010.pxd" and three
// loaded textures; without the file the instances stay empty and the menu
// runs unseen, without a texture nothing is drawn in its place and the
// minimap does not scroll.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Menu/MenuRect.h"

class CDiaryMenu;
class CItemListMenu;
class COptionMenu;
class CTextureFile;
class PixieInstance;

enum PauseMenuState : i32 {
    PAUSE_MENU_STATE_TOP = 0,
    PAUSE_MENU_STATE_OPTIONS = 1,
    PAUSE_MENU_STATE_ITEMS = 3,
    PAUSE_MENU_STATE_DIARY = 4,
    PAUSE_MENU_STATE_MENU = 5,
    PAUSE_MENU_STATE_OPEN = 6,
};

// The hint text of the progress flags.
u32 pauseHintText();

class CPauseMenu : public CMenuScreen {
public:
    static constexpr i32 kAnims = 10;
    static constexpr i32 kItems = 3;

    enum Area : i32 {
        kAreaItem0 = 0,
        kAreaClose = 3,
        kAreaDecide,
        kAreaBack,
        kAreaMenu,
        kAreaQuit,
        kAreaYes,
        kAreaNo,
        kAreas,
    };

    CPauseMenu();
    ~CPauseMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    // The marker (instance 3) at the player's place on the minimap.
    void placeMarker();
    // The minimap textures' cells and the whole-map case.
    void drawMinimap() const;

    i32 nextState = -1;
    i32 state = PAUSE_MENU_STATE_OPEN;
    i32 cursor = 0;
    i32 mapOffsetX = 0, mapOffsetY = 0;
    i32 playerCellX = -1, playerCellY = -1;
    f32 playerX = 0, playerY = 0;
    // False when there was no main player: no marker then.
    bool hasPlayer = false;
    i32 playerGroup = 2;
    f32 scrollVX = 0, scrollVY = 0;
    f32 dragPrevX = -1, dragPrevY = -1;
    CItemListMenu* itemList = nullptr;
    CDiaryMenu* diary = nullptr;
    COptionMenu* optionMenu = nullptr;
    RefPtr<PixieInstance> anims[kAnims];
    CTextureFile* minimapTexture = nullptr;
    CTextureFile* minimapBackTexture = nullptr;
    CTextureFile* backgroundTexture = nullptr;
    f32 worldOriginX = 0, worldOriginY = 0, worldWidth = 1, worldHeight = 1;
    i32 gridColumns = 64, gridRows = 64;
    u8 itemEnabled[kItems] = {1, 0, 1};
    f32 hintX = 0, hintY = 0;
    MenuRect rects[kAreas];
    u8 quitAsked = 0;
    i32 quitCursor = 1;
    // Cancel on the menu page started the items' closing animations.
    bool menuClosing = false;

private:
    void changeState();
    void applyAnimations();
    void setAreas();
    void findTextures();
    void forgetTextures();
    void endInnerScreens();
    void showHint() const;
    void takePlayer();
    // The area's vertical margin of the minimap picture.
    i32 margin() const;

    void updateTop();
    void updateQuitQuestion();
    void scroll();
    void updateMenu();
    void moveMenuCursor();
    void chooseItem();
    void updateInner();

    // The item's animation base for the language.
    i32 itemAnimation(i32 item) const;
    i32 talismanAnimation() const;

    CMenuAnimFile m_file;
};
