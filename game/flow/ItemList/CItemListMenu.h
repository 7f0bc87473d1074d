#pragma once
// The item catalogue: a 5 x 6 grid per page of every item of one attribute
// (0 consumables, 1 key items, 2 collection), the owned ones with their
// icons, and the name and description of the item under the cursor. Built
// with a fixed list (0-2) for the scripts' item pages, where the player may
// pick an owned item (the menu manager's pageResult), or with -1 inside the
// pause menu, where the player switches lists and only looks.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Graphics/CGraResource.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Menu/MenuRect.h"

#include <vector>

class PixieInstance;
struct PixieLocator;

class CItemListMenu : public CMenuScreen {
public:
    enum State : i32 {
        kOpening = 1,
        kChoosing = 2,
        kTurning = 3,
        kClosing = 4,
    };
    static constexpr i32 kColumns = 5;
    static constexpr i32 kRows = 6;
    static constexpr i32 kPerPage = kColumns * kRows;
    static constexpr i32 kAnims = 8;

    struct Pos {
        f32 x = 0, y = 0, z = 0;
    };
    explicit CItemListMenu(i32 fixedList);
    ~CItemListMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    void setList(i32 list);
    // Puts the cursor on the item in the fixed list (the first cell when the
    // list lacks it); an item number above 0 makes the screen view-only.
    void preselect(i32 item);

    const std::vector<i32>& items(i32 list) const;
    // The item of the cursor cell; -1 when the list has none there.
    i32 cursorItem() const;
    i32 lastColumn(i32 r) const;

    i32 state = 0;
    i32 pendingState = 0;
    i32 previousState = 0;
    i32 list = 0;
    i32 rowCount = 0;
    i32 itemCount = 0;
    i32 column = 0;
    i32 row = 0;
    i32 page = 1;
    i32 pageCount = 1;
    i32 fixedList = -1;
    i32 inputDelay = 0;
    u8 viewOnly = 0;
    std::vector<i32> keyItems, collectionItems, consumableItems;
    RefPtr<CGraResource> iconSheets[2];
    RefPtr<PixieInstance> anims[kAnims];
    Pos listPagePos, smallIconPos, bigIconPos, itemNamePos, itemTextPos;
    MenuRect gridRect, tabRect, pageUpRect, pageDownRect, pageLeftRect, pageRightRect, backRect;

private:
    void buildLists();
    void counts();
    void setStateAnims();
    void placeCursor();
    void showArrows();
    void updateDescription();
    bool moveCursor();
    void updateChoosing();
    i32 itemAt(i32 p, i32 r, i32 c) const;
    void drawGrid() const;
    void drawIcon(i32 item, f32 x, f32 y, f32 size, f32 depth) const;

    CMenuAnimFile m_file;
};
