#pragma once
// The options screen: language, music and effect levels, display mode,
// resolution and vertical sync, the button icon style, the keyboard keys and
// the pad bindings, on seven pages. The pause menu (fromTitle 0) and the
// title menu (fromTitle 1) host it: they run its update and draw and end it
// once it has written 1 (back) or 2 (delete the save data, title only) into
// the menu manager's result.
//
// A language change, the levels and the icon style act at once; display,
// pad and keyboard changes only after Apply and a yes. Every visual is an
// instance of "ch6120.pxd" (anims, A0-A10) or "ch6010.pxd" (soundAnims,
// S0-S3); without those files the instances stay empty and the screen runs
// unseen.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuScreen.h"
#include "flow/Options/OptionHitRects.h"
#include "flow/Options/OptionPage.h"
#include "framework/Input/InputActions.h"

class PixieInstance;

class COptionMenu : public CMenuScreen {
public:
    static constexpr i32 kAnims = 11;
    static constexpr i32 kSoundAnims = 4;
    static constexpr i32 kWindowSizes = 16;
    static constexpr i32 kSlotsPerButton = 4;
    static constexpr i32 kAssignableActions = 18;
    static constexpr i32 kMaxScroll = 17;
    static constexpr i32 kKeyboardRows = 9;

    explicit COptionMenu(u8 fromTitle);
    ~COptionMenu() override;

    void init() override;
    void update() override;
    void draw() override;
    void term() override;

    // Every instance into the state of the current page.
    void setupPage();
    // The cursor input of the current page (the sound page has its own).
    void navigate();
    i32 cursorX() const;
    i32 cursorY() const;
    void buildHitRects();
    // Opens question 1-3 (any other value closes the question).
    void openQuestion(i32 kind);
    // -1 still open, 0 yes, 1 no (also with no question open).
    i32 updateQuestion();

    // Top page.
    void updateTop();
    void drawTop();
    // Sound page.
    void updateSound();
    void drawSound();
    // Display page.
    void enterDisplay();
    void updateDisplay();
    void drawDisplay();
    bool isDisplayEdited() const;
    void applyDisplay();
    void buildResolutionLabel();
    // Controls page.
    void updateControls();
    void drawControls();
    // Pad action page.
    void enterPadActions();
    void updatePadActions();
    void drawPadActions();
    void buildPadActionLabels();
    void resetPadActions();
    // Pad button page.
    void updatePadButtons();
    void drawPadButtons();
    void buildPadButtonLabels();
    // True when a press was taken for logical button t.
    bool capturePadButton(i32 t);
    void resetPadButtons();
    // Shared by the pad pages.
    bool isPadEdited() const;
    void applyPadSettings();
    bool isMouseOnPadButton(i32 button) const;
    // Keyboard page.
    void enterKeyboard();
    void updateKeyboard();
    void drawKeyboard();
    void buildKeyboardLabels();
    // True when the capture is over.
    bool captureKey();
    void applyKeyboard();
    void resetKeyboard();
    bool isKeyboardEdited() const;

    u8 fromTitle;
    i32 requestedPage = -1;
    i32 page = -1;
    i32 subState = 0;
    i32 cursor = 0;
    i32 listRow = 0;
    i32 scroll = 0;
    i32 answer = 0;
    i32 inputDelay = 0;
    i32 holdOff = 0;
    i32 bgmLevel = 3;
    i32 seLevel = 3;
    i32 displayMode = 0;
    i32 resolutionIndex = 0;
    i32 resolutionCount = 1;
    u8 vsync = 0;
    i32 arrowHold = 0;
    i32 keyLayout = 0;
    i32 question = OPTION_QUESTION_NONE;
    i32 workKeys[kActionCount] = {};
    i32 buttonActions[kPadButtonsEdited][kSlotsPerButton] = {};
    u32 workMasks[kPadButtonsEdited] = {};
    i32 sequentialButton = -1;
    OptionRect hitRects[optionrect::kCount] = {};
    RefPtr<PixieInstance> anims[kAnims];
    RefPtr<PixieInstance> soundAnims[kSoundAnims];

private:
    // One frame's direction steps; h is read only when v is 0.
    struct Steps {
        i32 v = 0;
        i32 h = 0;
        bool wheel = false;
    };

    void runEntryAction(i32 entering);
    // The question of a binding page, while one is open (true then): a yes
    // applies, restores the defaults or leaves for the controls page.
    bool runBindingQuestion(void (COptionMenu::*apply)(), void (COptionMenu::*defaults)());
    void closeQuestion();
    void setQuestionAnimation();
    void releaseInstances();
    // The top page's frame and its held frame for the current language.
    void showTopFrame();
    void moveCursorInstance(f32 depth);
    // Moves the cursor of a page with a plain item list (sound effect 12).
    void selectItem(i32 item, f32 depth);
    // Steps the cursor over 0..last (locking the repeat at the ends, wrapping past them).
    i32 stepList(i32 value, i32 step, i32 last) const;

    void navigateTop(const Steps& s);
    void setLanguage(u8 language);
    void navigateDisplay(Steps s);
    void navigateControls(const Steps& s);
    void setButtonGuide(i32 style);
    void navigatePad(const Steps& s);
    void navigateKeyboard(const Steps& s);

    void setupSound();
    void fadeInSound();
    void setupDisplay();
    void setupControls();
    void setupPadActions();
    void setupPadButtons();
    void setupKeyboard();
    void setKeyboardLayoutVisuals();

    // The display page's selected size.
    i32 selectedWidth() const;
    i32 selectedHeight() const;
    void showModeAnimation();

    void assignPadAction(i32 action);
    void listPadActions(bool fromDefaults);
    // The pad cursor back on the picture, the action list closed.
    void closeActionList();
    void drawPadPicture(i32 dx, i32 dy, u32 selectedColour, f32 depth);
    void drawGuides(const i32* actions, const i32* rects, i32 count);

    bool isJapanese() const;
    bool clicked(i32 rect) const;
    bool pointing(i32 rect) const;

    CMenuAnimFile m_pageFile;
    CMenuAnimFile m_soundFile;
    // The sound page started its closing animation and waits for its end.
    bool m_soundClosing = false;
};

// The action of row 0-17 of the pad action list; -1 beyond.
i32 padAssignableAction(i32 row);
// The window size of index 0-15; 1280 x 720 for any other index.
i32 windowSizeWidth(i32 index);
i32 windowSizeHeight(i32 index);
// The display size of that index in the display settings' list; 1280 x 720 outside it.
i32 displaySizeWidth(i32 index);
i32 displaySizeHeight(i32 index);
// 0 or 1 when every live key equals that default layout (0 first), else 2.
i32 findKeyboardLayout();
