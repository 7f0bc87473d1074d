#pragma once
// The title menu: loads the save file, shows the title picture, waits for a
// first press, then offers start, options and quit. Start writes result 1
// (the title scene then starts the game); options runs the options screen
// inside this one, and the save deletion it asks for is confirmed twice and
// carried out here; quit asks first, then sets the display settings' quit
// flag. Every picture is an instance of object "6030" of "ch6030.pxd";
// without that file the instances stay empty and the menu runs unseen.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"

class COptionMenu;
class PixieInstance;

enum TitleMenuState : i32 {
    TITLE_MENU_STATE_LOAD = 0,
    TITLE_MENU_STATE_PRESS = 2,
    TITLE_MENU_STATE_MAIN = 3,
    TITLE_MENU_STATE_OPTIONS = 4,
    TITLE_MENU_STATE_DELETE = 5,
    TITLE_MENU_STATE_DELETE_ASK = 6,
    TITLE_MENU_STATE_DELETED = 7,
    TITLE_MENU_STATE_FADE = 10,
};

// The title picture the progress flags call for: 0, 1 or 2.
i32 titleVariantFromFlags();

class CTitleMenu : public CMenuScreen {
public:
    static constexpr i32 kAreas = 7;
    static constexpr i32 kLoopSound = 503;

    struct Rect {
        i32 left, top, right, bottom;
    };

    CTitleMenu();
    ~CTitleMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    i32 nextState = -1;
    i32 state = TITLE_MENU_STATE_LOAD;
    i32 previousState = -1;
    i32 step = 0;
    i32 seLevel = 3;
    i32 bgmLevel = 3;
    i32 frameCount = 0;
    i32 moveDelay = 0;
    i32 cursor = 0;
    i32 deletePage = 0;
    i32 titleVariant = 0;
    i32 fadeFrames = 0;
    COptionMenu* optionMenu = nullptr;
    RefPtr<PixieInstance> pictureAnim;
    RefPtr<PixieInstance> menuAnim;
    RefPtr<PixieInstance> quitAnim;
    RefPtr<PixieInstance> pressAnim;
    u8 saveLoaded = 0;
    i32 ambienceLoop = -1;
    Rect rects[kAreas] = {};
    u8 quitAsked = 0;
    i32 quitCursor = 1;

private:
    void changeState();
    void applyAnimations();
    void setAreas();
    void endOptions();
    // 1 when the language is English.
    static i32 english();

    void updateLoad();
    void updatePress();
    void updateMain();
    void updateQuitQuestion();
    void updateOptions();
    void updateDelete();
    void updateDeleteAsk();
    void updateDeleted();
    void updateFade();

    // The cursor over n items (state 3: 3, state 6: 2).
    void moveCursor(i32 items, i32 firstArea);
    void showCursor();
    // Decide pressed, or a primary click inside the area.
    bool chosen(i32 area) const;
    bool pointing(i32 area) const;
    void applyLevelsAfterLoad();

    CMenuAnimFile m_file;
};
