/*
 * Runs the title menu as a state machine stepped by update(). A handler asks for a change by
 * writing nextState, and changeState() carries it out at the start of the next update, so a
 * handler does not tear down what it is still using. changeState() also restarts the step
 * counters, closes the options screen and rebuilds pictures and click areas for the new state and
 * language. The path runs from load through press to main; a confirmed deletion fades out and
 * returns to load, which reads the save again. Loading and deleting post a request to g_gameData
 * and poll it until finished.
 */
#include "flow/Title/CTitleMenu.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Pixie/PixieInstance.h"
#include "flow/Boot/ScreenFrame.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/COptionMenu.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Data/Language.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Input/CMouseState.h"
#include "framework/Input/InputActions.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"

#include <string>

namespace {

using namespace menuanim;
using optionmenu::leftPressed;
using optionmenu::pressed;
using optionmenu::repeating;
using optionmenu::rightPressed;

constexpr i32 kAnimFile = 6030;
constexpr const char* kObject = "6030";
constexpr i32 kOkSub = 10; // the start item's sound
constexpr i32 kFadeFrames = 30;
constexpr i32 kDeleteDelay = 16;
constexpr i32 kMoveDelay = 4;
// Both ends count: the 5000 flags from 40000 to 44999 are zeroed after a successful load.
constexpr i32 kFirstUnsavedFlag = 40000;
constexpr i32 kLastUnsavedFlag = 44999;

// Areas 0-6 by language: Japanese first, then English.
constexpr CTitleMenu::Rect kAreaTable[2][CTitleMenu::kAreas] = {
    {{540, 257, 655, 297}, {540, 307, 685, 342}, {540, 357, 745, 392}, {395, 292, 440, 317}, {510, 292, 577, 317},
        {595, 362, 650, 397}, {595, 407, 675, 442}},
    {{540, 257, 610, 297}, {540, 307, 645, 342}, {540, 357, 595, 392}, {398, 292, 433, 317}, {528, 292, 558, 317},
        {595, 362, 650, 397}, {595, 407, 675, 442}},
};

bool mouseMoved() { return getMouseState().moved != 0; }

} // namespace

// The marks run from the highest flag down, so only the highest one set counts: with 12500 and
// 14500 both set, 14500 is met first and gives 1. Flag 10500 is asked last; with no flag set, or
// no flag block, the result is 0.
i32 titleVariantFromFlags()
{
    const CFlagBlock* flags = g_gameData ? g_gameData->flags : nullptr;
    if (!flags)
        return 0;
    // Later chapters first: the first flag set decides.
    constexpr struct {
        i32 flag;
        i32 variant;
    } kMarks[] = {{18700, 2}, {18200, 1}, {17500, 0}, {16500, 1}, {15500, 0}, {14500, 1}, {13500, 0}, {12500, 1},
        {11500, 0}};
    for (const auto& m : kMarks)
        if (flags->get(m.flag))
            return m.variant;
    return flags->get(10500) ? 1 : 0;
}

// Inside a constructor the virtual call runs this class's own init(), not an override in a derived
// class.
CTitleMenu::CTitleMenu() { init(); }

// Works with or without an earlier term(), as endOptions() returns at once when no options screen
// is left. term() does not release pressAnim, so it goes here.
CTitleMenu::~CTitleMenu()
{
    endOptions();
    pressAnim.reset();
}

i32 CTitleMenu::english() { return g_language == 0 ? 1 : 0; }

// The state is set directly, without changeState(), so the first update() goes straight to
// updateLoad(). The levels are 3 until levelsTaken is set; on later openings they come from the
// settings.
void CTitleMenu::init()
{
    nextState = -1;
    previousState = -1;
    state = TITLE_MENU_STATE_LOAD;
    step = frameCount = moveDelay = cursor = deletePage = titleVariant = 0;
    optionMenu = nullptr;
    quitAsked = 0;
    // Item 0 is Yes and item 1 is No, so the question opens on No.
    quitCursor = 1;
    // -1 means the loop has no handle yet, which changeState() tests before starting it.
    ambienceLoop = -1;
    const bool taken = g_menuMgr && g_menuMgr->levelsTaken;
    bgmLevel = taken ? getSettingsData().BgmVolume : 3;
    seLevel = taken ? getSettingsData().SeVolume : 3;
    m_file.take(kAnimFile);
    for (RefPtr<PixieInstance>* a : {&pictureAnim, &menuAnim, &quitAnim, &pressAnim})
        *a = m_file.createInstance(kObject);
    applyAnimations();
    setAreas();
}

void CTitleMenu::term()
{
    pictureAnim.reset();
    menuAnim.reset();
    quitAnim.reset();
    endOptions();
}

// The member is cleared before term() runs, so a call made from inside term() would find nothing
// to end and the screen is deleted once.
void CTitleMenu::endOptions()
{
    if (!optionMenu)
        return;
    COptionMenu* o = optionMenu;
    optionMenu = nullptr;
    o->term();
    delete o;
}

// Runs again at every state change, so a changed language moves the click areas from the next
// state on.
void CTitleMenu::setAreas()
{
    const Rect* areas = kAreaTable[english()];
    for (i32 i = 0; i < kAreas; ++i)
        rects[i] = areas[i];
}

// The switch reads state as the one being left and nextState as the one being entered, so both are
// rewritten only after it. applyAnimations() comes later still, because it needs the new state and
// previousState.
void CTitleMenu::changeState()
{
    frameCount = 0;
    step = 0;
    endOptions();
    if (g_menuMgr)
        g_menuMgr->pauseClosesMenu = nextState == TITLE_MENU_STATE_OPTIONS ? 0 : 1;
    CGameSoundMgr* sound = g_gameSoundMgr;
    switch (nextState) {
    case TITLE_MENU_STATE_PRESS:
        if (sound) {
            // The first arrival starts the loop and keeps its handle; a return after a deletion
            // reuses the handle and only fades the level.
            if (ambienceLoop == -1) {
                ambienceLoop = sound->playLoopSe(kLoopSound, 0);
                sound->fadeLoopSe(ambienceLoop, 100, 90);
            } else {
                sound->fadeLoopSe(ambienceLoop, 255, 90);
            }
        }
        break;
    case TITLE_MENU_STATE_MAIN:
        // From load or press the cursor starts on item 0, start; from the options it rests on item
        // 1, the options item.
        cursor = state == TITLE_MENU_STATE_LOAD || state == TITLE_MENU_STATE_PRESS ? 0 : 1;
        if (sound)
            sound->fadeLoopSe(ambienceLoop, 100, 12);
        break;
    case TITLE_MENU_STATE_OPTIONS:
        optionMenu = new COptionMenu(1);
        optionMenu->drawContext = drawContext;
        break;
    case TITLE_MENU_STATE_DELETE_ASK: cursor = 0; break;
    default: break;
    }
    previousState = state;
    state = nextState;
    nextState = -1;
    JN_LOG(1, "title menu: state " + std::to_string(state));
    applyAnimations();
    setAreas();
}

// The three pictures are hidden first, so each state shows only what it names; load and options
// show none of them. pressAnim is left out, so it can play on over the main menu after the first
// press. Animation numbers add a language step and a variant or cursor to a base: the English
// press picture of variant 2 is 20 + 3 + 2 = 25.
void CTitleMenu::applyAnimations()
{
    for (RefPtr<PixieInstance>* a : {&pictureAnim, &menuAnim, &quitAnim}) {
        setShown(*a, false);
        setColour(*a, kOpaqueWhite);
    }
    const i32 e = english();
    switch (state) {
    case TITLE_MENU_STATE_PRESS:
        show(pictureAnim, 20 + 3 * e + titleVariant, kCentreX, kCentreY, 0.9f);
        // Held on frame 0 until the first step of updatePress() sets it running.
        setFrame(pictureAnim, 0);
        setSpeed(pictureAnim, 0.0f);
        // The fade-out before a reload dimmed it; a new press shows it whole.
        setColour(pressAnim, kOpaqueWhite);
        show(pressAnim, 13 + titleVariant, kCentreX, kCentreY, 0.95f);
        setFrame(pressAnim, 0);
        break;
    case TITLE_MENU_STATE_MAIN: {
        const i32 picture = 130 + 3 * e + titleVariant;
        setShown(pictureAnim, true);
        // Hiding a picture keeps its animation number, so on return from the options it still
        // matches unless the language has changed. After the press picture, numbered 20 to 25, it
        // differs and must be set.
        if (animationNumber(pictureAnim) != picture)
            setAnimation(pictureAnim, picture, previousState == TITLE_MENU_STATE_OPTIONS);
        place(pictureAnim, kCentreX, kCentreY, 0.9f);
        show(menuAnim, 30 + 3 * e + cursor, kCentreX, kCentreY, 0.8f);
        setShown(quitAnim, false);
        break;
    }
    case TITLE_MENU_STATE_DELETE:
    case TITLE_MENU_STATE_DELETE_ASK:
    case TITLE_MENU_STATE_DELETED:
    case TITLE_MENU_STATE_FADE: {
        const i32 picture = 130 + 3 * e + titleVariant;
        setShown(pictureAnim, true);
        setAnimation(pictureAnim, picture, state == TITLE_MENU_STATE_FADE);
        place(pictureAnim, kCentreX, kCentreY, 0.9f);
        if (state == TITLE_MENU_STATE_DELETE_ASK) {
            // Item 1 leads back to the options, and both pages open on it, so a deletion needs the
            // cursor moved twice. In English the first page opens with 70 + 2 + 1 = 73.
            cursor = 1;
            show(menuAnim, (deletePage == 0 ? 70 : 80) + 2 * e + cursor, kCentreX, kCentreY, 0.9f);
        } else if (state == TITLE_MENU_STATE_DELETED) {
            show(menuAnim, 90 + e, kCentreX, kCentreY, 0.9f);
        }
        break;
    }
    default: break;
    }
}

// The pending change comes first, so a new state's handler runs in the same call as its
// changeState(). The quit question is not a state: it takes over the main state's input while
// quitAsked is set.
void CTitleMenu::update()
{
    if (nextState != -1)
        changeState();
    switch (state) {
    case TITLE_MENU_STATE_LOAD: updateLoad(); break;
    case TITLE_MENU_STATE_PRESS: updatePress(); break;
    case TITLE_MENU_STATE_MAIN:
        if (quitAsked)
            updateQuitQuestion();
        else
            updateMain();
        break;
    case TITLE_MENU_STATE_OPTIONS: updateOptions(); break;
    case TITLE_MENU_STATE_DELETE: updateDelete(); break;
    case TITLE_MENU_STATE_DELETE_ASK: updateDeleteAsk(); break;
    case TITLE_MENU_STATE_DELETED: updateDeleted(); break;
    case TITLE_MENU_STATE_FADE: updateFade(); break;
    default: break;
    }
}

void CTitleMenu::draw()
{
    for (RefPtr<PixieInstance>* a : {&pictureAnim, &menuAnim, &quitAnim})
        menuanim::draw(*a, drawContext);
    if (optionMenu) {
        optionMenu->drawContext = drawContext;
        optionMenu->draw();
    }
    menuanim::draw(pressAnim, drawContext);
}

bool CTitleMenu::pointing(i32 area) const
{
    const Rect& r = rects[area];
    return getMouseState().isInRectXY(r.left, r.top, r.right, r.bottom);
}

// Decide counts wherever the mouse is, while a click must fall inside the area. Callers pass the
// cursor's own area, so a click on another item does nothing until the cursor has followed the
// mouse there.
bool CTitleMenu::chosen(i32 area) const { return pressed(kActionDecide) || (leftPressed() && pointing(area)); }

// While levelsTaken is unset, the menu adopts the levels the sound manager already has; after that
// it pushes its own levels, which init() read from the settings, to the sound manager.
void CTitleMenu::applyLevelsAfterLoad()
{
    CGameSoundMgr* sound = g_gameSoundMgr;
    if (g_menuMgr && !g_menuMgr->levelsTaken) {
        g_menuMgr->levelsTaken = 1;
        if (sound) {
            bgmLevel = sound->getBgmLevel();
            seLevel = sound->getSeLevel();
        }
    } else if (sound) {
        sound->setBgmLevel(u8(bgmLevel));
        sound->setSeLevel(u8(seLevel));
    }
    if (sound) {
        sound->setBgmLevel(u8(bgmLevel));
        sound->setSeLevel(u8(seLevel));
    }
}

// Neither missing game data nor a failed load holds the menu up: both go on to the press state
// with saveLoaded at 0.
void CTitleMenu::updateLoad()
{
    CGameData* data = g_gameData;
    if (!data) {
        saveLoaded = 0;
        titleVariant = 0;
        nextState = TITLE_MENU_STATE_PRESS;
        return;
    }
    if (step == 0) {
        data->resetAll();
        // The old result and step are cleared before the request is posted, so an earlier outcome
        // cannot be read as this load's.
        data->result = CGameData::kResultNone;
        data->step = 0;
        data->request = CGameData::kLoad;
        step = 1;
        return;
    }
    if (data->request != CGameData::kFinished)
        return;
    if (data->result == CGameData::kResultSuccess) {
        saveLoaded = 1;
        for (i32 f = kFirstUnsavedFlag; f <= kLastUnsavedFlag; ++f)
            data->flags->set(f, 0);
        titleVariant = titleVariantFromFlags();
        applyLevelsAfterLoad();
    } else {
        saveLoaded = 0;
        titleVariant = titleVariantFromFlags();
    }
    // Back to idle, so the finished mark is not taken for the answer to a later request.
    data->request = CGameData::kIdle;
    nextState = TITLE_MENU_STATE_PRESS;
}

// The first call clears the screen fade and starts the picture but reads no input, so a press
// counts from the second call on.
void CTitleMenu::updatePress()
{
    if (step == 0) {
        screenframe::clearFade();
        setFrame(pictureAnim, 0);
        setSpeed(pictureAnim, 1.0f);
        step = 1;
        return;
    }
    if (pressed(kActionDecide) || leftPressed()) {
        setSpeed(pressAnim, 1.0f);
        setShown(pressAnim, true);
        nextState = TITLE_MENU_STATE_MAIN;
    }
}

// Each cursor position has its own animation: the third main item in English is 30 + 3 + 2 = 35.
void CTitleMenu::showCursor()
{
    const i32 e = english();
    if (state == TITLE_MENU_STATE_MAIN)
        setAnimation(menuAnim, 30 + 3 * e + cursor);
    else
        setAnimation(menuAnim, (deletePage == 0 ? 70 : 80) + 2 * e + cursor);
}

// After a move the next four calls only count moveDelay down, and the fifth reads input again. The
// mouse counts only when it has moved, so a resting pointer does not pull the cursor back from
// where the keys put it.
void CTitleMenu::moveCursor(i32 items, i32 firstArea)
{
    if (moveDelay > 0) {
        --moveDelay;
        return;
    }
    const i32 before = cursor;
    if (repeating(kActionUp)) {
        // Stepping onto the first item locks the repeat, wrapping does not: with 2 items, 1 goes
        // to 0 and locks, while 0 goes to -1 and wraps to 1.
        if (--cursor < 0)
            cursor = items - 1;
        else if (cursor == 0)
            optionmenu::lockRepeat();
    } else if (repeating(kActionDown)) {
        if (++cursor > items - 1)
            cursor = 0;
        else if (cursor == items - 1)
            optionmenu::lockRepeat();
    } else if (mouseMoved()) {
        for (i32 i = 0; i < items; ++i)
            if (pointing(firstArea + i))
                cursor = i;
    }
    if (cursor != before) {
        playMenuSe(menuse::kCursor);
        showCursor();
        moveDelay = kMoveDelay;
    }
}

void CTitleMenu::updateMain()
{
    moveCursor(3, 0);
    if (!chosen(cursor))
        return;
    switch (cursor) {
    case 0:
        // The menu stays in its main state here; the result alone tells the title scene to go on.
        if (g_menuMgr)
            g_menuMgr->result = 1;
        if (CGameSoundMgr* sound = g_gameSoundMgr) {
            if (!saveLoaded) {
                sound->fadeOutAllLoopSe(30);
                sound->playEnvironmentalSe(kLoopSound, 0, 0);
                sound->playEnvironmentalSe(kLoopSound, 100, 30);
            } else {
                sound->fadeOutAllLoopSe(12);
            }
        }
        playMenuSe(kOkSub);
        break;
    case 1:
        playMenuSe(menuse::kDecide);
        nextState = TITLE_MENU_STATE_OPTIONS;
        break;
    default:
        playMenuSe(menuse::kDecide);
        // No state change follows, so applyAnimations() does not run: the question is shown here
        // and hidden again by updateQuitQuestion().
        quitAsked = 1;
        quitCursor = 1;
        show(quitAnim, 202 + 3 * english(), kCentreX, kCentreY, 0.0f);
        break;
    }
}

void CTitleMenu::updateQuitQuestion()
{
    constexpr i32 kYes = 3, kNo = 4;
    const i32 before = quitCursor;
    if (pressed(kActionLeft) || pressed(kActionRight))
        quitCursor ^= 1;
    else if (mouseMoved()) {
        if (quitCursor == 0 && pointing(kNo))
            quitCursor = 1;
        else if (quitCursor == 1 && pointing(kYes))
            quitCursor = 0;
    }
    if (quitCursor != before) {
        playMenuSe(menuse::kCursor);
        setAnimation(quitAnim, (quitCursor == 0 ? 201 : 202) + 3 * english());
    }
    const bool decide = pressed(kActionDecide);
    // Refusal is tested first, so Cancel wins over Decide in the same frame. The answer is the
    // cursor as it stands after any move just above.
    if (pressed(kActionCancel) || (decide && quitCursor == 1) || rightPressed() ||
        (leftPressed() && pointing(kNo) && quitCursor == 1)) {
        playMenuSe(menuse::kCancel);
        quitAsked = 0;
        setShown(quitAnim, false);
    } else if ((decide && quitCursor == 0) || (leftPressed() && pointing(kYes))) {
        getDisplaySettings().quit.store(1);
    }
}

void CTitleMenu::updateOptions()
{
    if (!optionMenu) {
        nextState = TITLE_MENU_STATE_MAIN;
        return;
    }
    optionMenu->drawContext = drawContext;
    optionMenu->update();
    if (!g_menuMgr)
        return;
    // Result 2 asks for the save deletion and 1 closes the options. Either is cleared at once,
    // since a 1 left standing would mean start to the title scene.
    if (g_menuMgr->result == 2) {
        g_menuMgr->result = 0;
        deletePage = 0;
        nextState = TITLE_MENU_STATE_DELETE_ASK;
    } else if (g_menuMgr->result == 1) {
        g_menuMgr->result = 0;
        nextState = TITLE_MENU_STATE_MAIN;
    }
}

void CTitleMenu::updateDelete()
{
    CGameData* data = g_gameData;
    if (step == 0) {
        // changeState() zeroed frameCount, so the request goes out on the 16th call.
        if (++frameCount < kDeleteDelay)
            return;
        frameCount = 0;
        if (!data) {
            nextState = TITLE_MENU_STATE_DELETED;
            return;
        }
        data->result = CGameData::kResultNone;
        data->step = 0;
        data->request = CGameData::kDelete;
        step = 1;
        return;
    }
    if (data && data->request == CGameData::kFinished) {
        data->request = CGameData::kIdle;
        nextState = TITLE_MENU_STATE_DELETED;
    }
}

// The two answers use areas 5 and 6. The second page belongs to the same state, so changeState()
// does not run between pages and the picture is switched by hand, to 80 + 2 + 1 = 83 in English.
void CTitleMenu::updateDeleteAsk()
{
    moveCursor(2, 5);
    if (chosen(5 + cursor)) {
        playMenuSe(menuse::kDecide);
        if (cursor == 1)
            nextState = TITLE_MENU_STATE_OPTIONS;
        else if (deletePage == 0) {
            deletePage = 1;
            cursor = 1;
            setAnimation(menuAnim, 80 + 2 * english() + 1);
        } else {
            nextState = TITLE_MENU_STATE_DELETE;
        }
    } else if (repeating(kActionCancel) || rightPressed()) {
        playMenuSe(menuse::kCancel);
        nextState = TITLE_MENU_STATE_OPTIONS;
    }
}

void CTitleMenu::updateDeleted()
{
    if (pressed(kActionDecide) || leftPressed())
        playMenuSe(menuse::kDecide);
    else if (repeating(kActionCancel) || rightPressed())
        playMenuSe(menuse::kCancel);
    else
        return;
    // Set here because changeState() does not reset it.
    fadeFrames = kFadeFrames;
    nextState = TITLE_MENU_STATE_FADE;
}

void CTitleMenu::updateFade()
{
    if (fadeFrames <= 0) {
        nextState = TITLE_MENU_STATE_LOAD;
        return;
    }
    // The count runs from 30 down to 1, so alpha falls from 255 through 127 at 15 to 8 at 1. It
    // fills the top byte over white, so only the opacity changes.
    const u32 alpha = u32(f32(fadeFrames) / f32(kFadeFrames) * 255.0f);
    const u32 colour = alpha << 24 | 0x00FFFFFFu;
    setColour(pictureAnim, colour);
    setColour(pressAnim, colour);
    --fadeFrames;
}
