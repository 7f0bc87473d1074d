#pragma once
// The talisman screen: the ten talismans the player has found, an
// eight-way cursor between them, the name and effect of the highlighted
// one, and a details page that asks whether to equip it. Every close
// commits the equipped talisman to the save data with its side effects.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Menu/MenuRect.h"

class PixieInstance;

class CTalismanMenu : public CMenuScreen {
public:
    enum State : i32 {
        TALISMAN_MENU_STATE_OPEN = 1,
        TALISMAN_MENU_STATE_CLOSE = 2,
        TALISMAN_MENU_STATE_SELECT = 4,
        TALISMAN_MENU_STATE_DETAILS = 5,
        TALISMAN_MENU_STATE_ASK = 6,
    };
    static constexpr i32 kTalismans = 10;
    static constexpr i32 kDirections = 8;
    static constexpr i32 kAnims = 17;

    struct Point {
        f32 x = 0, y = 0, z = 0;
    };

    CTalismanMenu();
    ~CTalismanMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    // Re-clamps the counts the talismans raise, clears the talisman timers,
    // writes flag 20 and stores the equipped talisman in the save data.
    void commit();
    // The talisman's item number.
    static i32 itemOf(i32 talisman);

    i32 state = 0;
    i32 nextState = 0;
    RefPtr<PixieInstance> anims[kAnims];
    i32 equipped = 0;
    i32 cursor = -1;
    i32 answer = 0;
    i32 unlockedCount = 0;
    i32 unlockedList[kTalismans] = {};
    u8 unlocked[kTalismans] = {};
    Point centres[kTalismans];
    Point textPos1, textPos2;
    i32 neighbours[kTalismans][kDirections] = {};
    MenuRect iconRects[kTalismans];
    MenuRect yesRect, noRect, decideRect, cancelRect;

private:
    void enter(i32 newState);
    void showCommon(bool withBoard);
    void showIcons(f32 highlightedDepth);
    i32 iconAnimation(i32 t) const;
    void readCentres();
    void showTexts();
    void showDetailsTexts();
    void moveCursor();
    void setHighlight(i32 from, i32 to);
    void updateSelect();
    void updateAsk();

    CMenuAnimFile m_file;
};
