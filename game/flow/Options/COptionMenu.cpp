/*
 * Runs the options screen as a set of pages, with one update, draw, setup and navigation function
 * chosen by the current page. A page never switches itself: it writes requestedPage, and the next
 * update runs the entry action, changes the page and rebuilds the visuals before it dispatches.
 * The cursor, the hit rectangles and the yes or no question are shared state that the pages use
 * through the helpers here. An open question takes the input until updateQuestion gives an answer
 * other than -1.
 */
#include "flow/Options/COptionMenu.h"

#include "Pixie/PixieInstance.h"
#include "Pixie/PixieNameKey.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Data/Language.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "framework/WorldInterface/CCharacterMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

#include <string>

using namespace menuanim;
using namespace optionmenu;

namespace {

constexpr i32 kPageFile = 6120;
constexpr i32 kSoundFile = 6010;
constexpr i32 kBackground = 8;
constexpr i32 kQuestionBox = 9;
constexpr i32 kQuestionText = 10;

// Which protagonist is played; the second one until a player says otherwise.
i32 playerGroup()
{
    return g_worldServices.characterMgr ? g_worldServices.characterMgr->playerVariant() : 2;
}

// The top page's cursor by item 0-4.
constexpr i32 kTopCursorX[2][5] = {{347, 177, 395, 352, 374}, {385, 182, 369, 327, 370}};
constexpr i32 kTopCursorY[2][5] = {{177, 233, 298, 368, 428}, {177, 236, 296, 362, 427}};
constexpr i32 kDisplayCursorX[2][3] = {{234, 188, 234}, {188, 228, 224}};
constexpr i32 kDisplayCursorY[2][3] = {{149, 259, 353}, {145, 253, 351}};
constexpr i32 kControlsCursorX[2][3] = {{23, 320, 312}, {55, 309, 276}};
constexpr i32 kControlsCursorY[2][3] = {{178, 275, 372}, {174, 273, 368}};

// N comes from the table, so the five-item and three-item pages share this bounds check. An item
// outside the table gives 0; item 2 of kTopCursorX gives 395, or 369 in Japanese.
template <i32 N>
i32 pick(const i32 (&table)[2][N], bool japanese, i32 item)
{
    return item >= 0 && item < N ? table[japanese ? 1 : 0][item] : 0;
}

// The question animation by question 1-3, answer (0 yes) and language.
constexpr i32 kQuestionAnims[3][2][2] = {
    {{55, 52}, {56, 53}},
    {{64, 61}, {65, 62}},
    {{74, 71}, {75, 72}},
};

} // namespace

COptionMenu::COptionMenu(u8 fromTitleHost) : fromTitle(fromTitleHost)
{
    drawContext = nullptr;
    // The call is virtual, but inside the constructor it runs this class's version even if a
    // derived class overrides it.
    init();
}

COptionMenu::~COptionMenu() { releaseInstances(); }

// Sets page directly instead of requesting it, so the first page opens without an entry action and
// without the input delay of a page change.
void COptionMenu::init()
{
    requestedPage = -1;
    page = cursor = scroll = inputDelay = holdOff = 0;
    bgmLevel = getSettingsData().BgmVolume;
    seLevel = getSettingsData().SeVolume;
    // The file has to be taken before instances can be created from it.
    m_pageFile.take(kPageFile);
    for (RefPtr<PixieInstance>& a : anims)
        a = m_pageFile.createInstance("6120");
    m_soundFile.take(kSoundFile);
    // The key is made from the number as text: with no character manager the group is 2 and the
    // key is that of "2".
    const u64 variant = makeNameKey(std::to_string(playerGroup()).c_str());
    for (RefPtr<PixieInstance>& a : soundAnims) {
        a = m_soundFile.createInstance("6010");
        if (!a)
            continue;
        // The sound panel shows the protagonist being played.
        a->variantChoices[makeNameKey("gohome2")] = variant;
        a->requestVariantTextures(0);
    }
    setupPage();
    buildHitRects();
}

// Drops the instances before the files they were created from. The message windows are not touched
// here; term clears those as well.
void COptionMenu::releaseInstances()
{
    for (RefPtr<PixieInstance>& a : anims)
        a.reset();
    for (RefPtr<PixieInstance>& a : soundAnims)
        a.reset();
    m_pageFile.release();
    m_soundFile.release();
}

void COptionMenu::term()
{
    releaseInstances();
    clearWindows();
}

void COptionMenu::update()
{
    if (CMessageWindowMgr* windows = messageWindows())
        windows->update();
    // The change waits for the start of an update, so the page that asked finishes its own frame
    // first. The new page's update then runs in this same call.
    if (requestedPage != -1) {
        // Has to come before the entry action: enterDisplay creates the resolution label as a
        // window, and clearing afterwards would remove it.
        clearWindows();
        question = OPTION_QUESTION_NONE;
        setShown(anims[kQuestionBox], false);
        setShown(anims[kQuestionText], false);
        runEntryAction(requestedPage);
        arrowHold = 0;
        page = requestedPage;
        requestedPage = -1;
        subState = 0;
        // Makes navigate ignore the first four calls on the new page, so a direction still held
        // from the old page does not move the cursor at once. Decide and cancel are not delayed by
        // it.
        inputDelay = 4;
        // Comes last because it places the cursor through cursorX and cursorY, which read the new
        // page, subState and the cursor set by the entry action.
        setupPage();
    }
    switch (page) {
    case OPTION_PAGE_TOP: updateTop(); break;
    case OPTION_PAGE_SOUND: updateSound(); break;
    case OPTION_PAGE_DISPLAY: updateDisplay(); break;
    case OPTION_PAGE_CONTROLS: updateControls(); break;
    case OPTION_PAGE_PAD_ACTIONS: updatePadActions(); break;
    case OPTION_PAGE_PAD_BUTTONS: updatePadButtons(); break;
    case OPTION_PAGE_KEYBOARD: updateKeyboard(); break;
    default: break;
    }
}

// Runs while `page` still holds the page being left.
void COptionMenu::runEntryAction(i32 entering)
{
    switch (entering) {
    case OPTION_PAGE_TOP:
        cursor = page == OPTION_PAGE_DISPLAY ? 2 : page == OPTION_PAGE_CONTROLS ? 3 : 0;
        break;
    case OPTION_PAGE_SOUND: cursor = 0; break;
    case OPTION_PAGE_DISPLAY: enterDisplay(); break;
    case OPTION_PAGE_CONTROLS:
        // 2 and 1 are the pad and keyboard rows of the controls page, so the cursor returns to the
        // row that led away. From other pages it starts at 0.
        cursor = page == OPTION_PAGE_PAD_ACTIONS ? 2 : page == OPTION_PAGE_KEYBOARD ? 1 : 0;
        break;
    case OPTION_PAGE_PAD_ACTIONS: enterPadActions(); break;
    case OPTION_PAGE_PAD_BUTTONS:
        buildPadButtonLabels();
        sequentialButton = -1;
        break;
    case OPTION_PAGE_KEYBOARD: enterKeyboard(); break;
    default: break;
    }
}

void COptionMenu::draw()
{
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::draw(a, drawContext);
    if (page == OPTION_PAGE_SOUND)
        for (const RefPtr<PixieInstance>& a : soundAnims)
            menuanim::draw(a, drawContext);
    switch (page) {
    case OPTION_PAGE_TOP: drawTop(); break;
    case OPTION_PAGE_SOUND: drawSound(); break;
    case OPTION_PAGE_DISPLAY: drawDisplay(); break;
    case OPTION_PAGE_CONTROLS: drawControls(); break;
    case OPTION_PAGE_PAD_ACTIONS: drawPadActions(); break;
    case OPTION_PAGE_PAD_BUTTONS: drawPadButtons(); break;
    case OPTION_PAGE_KEYBOARD: drawKeyboard(); break;
    default: break;
    }
}

// Resets all instances to hidden, white, unrotated and normal speed, then lets the page show its
// own. The reset must stay first: page setups freeze anims[0] with speed 0, which a later reset
// would undo. The page, cursor and edited values must already be set.
void COptionMenu::setupPage()
{
    m_soundClosing = false;
    auto common = [](const RefPtr<PixieInstance>& a) {
        setShown(a, false);
        setColour(a, kOpaqueWhite);
        if (a)
            a->rotation = 0.0f;
        setSpeed(a, 1.0f);
    };
    for (const RefPtr<PixieInstance>& a : anims)
        common(a);
    for (const RefPtr<PixieInstance>& a : soundAnims)
        common(a);
    setShown(anims[kBackground], true);
    setAnimation(anims[kBackground], 1, true);
    place(anims[kBackground], kCentreX, kCentreY, 0.5f);
    switch (page) {
    case OPTION_PAGE_TOP:
        showTopFrame();
        show(anims[1], 1000, f32(cursorX()), f32(cursorY()), 0.3f);
        break;
    case OPTION_PAGE_SOUND: setupSound(); break;
    case OPTION_PAGE_DISPLAY: setupDisplay(); break;
    case OPTION_PAGE_CONTROLS: setupControls(); break;
    case OPTION_PAGE_PAD_ACTIONS: setupPadActions(); break;
    case OPTION_PAGE_PAD_BUTTONS: setupPadButtons(); break;
    case OPTION_PAGE_KEYBOARD: setupKeyboard(); break;
    default: break;
    }
}

// The language and the host choose the animation, 700 or 701 in Japanese and 710 or 711 otherwise,
// and speed 0 then holds it on the frame for the language.
void COptionMenu::showTopFrame()
{
    const bool japanese = isJapanese();
    const i32 number = japanese ? (fromTitle ? 700 : 701) : (fromTitle ? 710 : 711);
    show(anims[0], number, kCentreX, kCentreY, 0.4f);
    setFrame(anims[0], japanese ? 2 : 1);
    setSpeed(anims[0], 0.0f);
}

void COptionMenu::moveCursorInstance(f32 depth) { place(anims[1], f32(cursorX()), f32(cursorY()), depth); }

void COptionMenu::selectItem(i32 item, f32 depth)
{
    // Keeps mouse movement within the current row from playing the sound again.
    if (item == cursor)
        return;
    cursor = item;
    playMenuSe(menuse::kCursor);
    moveCursorInstance(depth);
}

// With last 4, a step of 1 from 4 gives 5 and wraps to 0, and a step of -1 from 0 gives 4. Going
// from 3 to 4 also locks the repeat, so a held key halts at the end before it can wrap.
i32 COptionMenu::stepList(i32 value, i32 step, i32 last) const
{
    i32 next = value + step;
    if (next < 0)
        next = last;
    else if (next > last)
        next = 0;
    if (next == 0 || next == last)
        lockRepeat();
    return next;
}

i32 COptionMenu::cursorX() const
{
    const bool japanese = isJapanese();
    switch (page) {
    case OPTION_PAGE_TOP: return pick(kTopCursorX, japanese, cursor);
    case OPTION_PAGE_DISPLAY: return pick(kDisplayCursorX, japanese, cursor);
    case OPTION_PAGE_CONTROLS: return pick(kControlsCursorX, japanese, cursor);
    // In subState 4 the cursor stands in the action list instead of on a button of the pad
    // picture, so x is fixed.
    case OPTION_PAGE_PAD_ACTIONS: return subState == 4 ? 365 : padPictureButton(cursor).x - 10;
    case OPTION_PAGE_PAD_BUTTONS: return padPictureButton(cursor).x + kPadButtonPageDx - 10;
    default: return 0;
    }
}

i32 COptionMenu::cursorY() const
{
    const bool japanese = isJapanese();
    switch (page) {
    case OPTION_PAGE_TOP: return pick(kTopCursorY, japanese, cursor);
    case OPTION_PAGE_DISPLAY: return pick(kDisplayCursorY, japanese, cursor);
    case OPTION_PAGE_CONTROLS: return pick(kControlsCursorY, japanese, cursor);
    // List rows are 20 pixels apart from 102: row 3 gives 162.
    case OPTION_PAGE_PAD_ACTIONS: return subState == 4 ? 102 + 20 * listRow : padPictureButton(cursor).y + 15;
    case OPTION_PAGE_PAD_BUTTONS: return padPictureButton(cursor).y + kPadButtonPageDy + 15;
    default: return 0;
    }
}

// The rectangles depend on the language, so they must be rebuilt whenever g_language changes.
void COptionMenu::buildHitRects() { buildOptionHitRects(g_language, hitRects); }

// Any nonzero language counts as Japanese for the pictures and cursor tables.
bool COptionMenu::isJapanese() const { return g_language != 0; }

bool COptionMenu::clicked(i32 rect) const { return leftPressed() && pointing(rect); }

// The index goes straight into hitRects, so it must lie in 0 to optionrect::kCount - 1.
bool COptionMenu::pointing(i32 rect) const
{
    const OptionRect& r = hitRects[rect];
    return getMouseState().isInRectXY(r.left, r.top, r.right, r.bottom);
}

void COptionMenu::navigate()
{
    // Both counters run down together, so the longer one decides: inputDelay 4 with holdOff 6
    // blocks six calls, not ten.
    if (inputDelay > 0) {
        --inputDelay;
        if (holdOff > 0)
            --holdOff;
        return;
    }
    if (holdOff > 0) {
        --holdOff;
        return;
    }
    Steps s;
    if (repeating(kActionUp))
        s.v = -1;
    else if (repeating(kActionDown))
        s.v = 1;
    // A vertical step wins, and sideways input is then not read at all. The wheel comes after the
    // keys and is passed on as a sideways step with its flag set, so that a page can stop at the
    // end of a list where a key would wrap.
    if (s.v == 0) {
        const u32 events = getMouseState().events;
        if (repeating(kActionLeft))
            s.h = -1;
        else if (repeating(kActionRight))
            s.h = 1;
        else if (events & mouseevent::kWheelUp)
            s = {0, -1, true};
        else if (events & mouseevent::kWheelDown)
            s = {0, 1, true};
    }
    switch (page) {
    case OPTION_PAGE_TOP: navigateTop(s); break;
    case OPTION_PAGE_DISPLAY: navigateDisplay(s); break;
    case OPTION_PAGE_CONTROLS: navigateControls(s); break;
    case OPTION_PAGE_PAD_ACTIONS:
    case OPTION_PAGE_PAD_BUTTONS: navigatePad(s); break;
    case OPTION_PAGE_KEYBOARD: navigateKeyboard(s); break;
    default: break;
    }
}

void COptionMenu::openQuestion(i32 kind)
{
    if (kind < OPTION_QUESTION_DISCARD || kind > OPTION_QUESTION_DEFAULTS) {
        closeQuestion();
        return;
    }
    // The kind and the answer have to be set before setQuestionAnimation, which uses both as table
    // indexes.
    question = kind;
    // Leaving without applying asks with no preselected.
    answer = kind == OPTION_QUESTION_DISCARD ? 1 : 0;
    show(anims[kQuestionBox], 50, kCentreX, kCentreY, 0.1f);
    // Animation 0 only gets the text shown and placed; the call below replaces it with the one for
    // this question.
    show(anims[kQuestionText], 0, kCentreX, kCentreY, 0.0f);
    setQuestionAnimation();
}

void COptionMenu::closeQuestion()
{
    question = OPTION_QUESTION_NONE;
    setShown(anims[kQuestionBox], false);
    setShown(anims[kQuestionText], false);
}

void COptionMenu::setQuestionAnimation()
{
    if (question < OPTION_QUESTION_DISCARD || question > OPTION_QUESTION_DEFAULTS)
        return;
    // Question 2 with no selected, outside Japanese, reads kQuestionAnims[1][1][0], which is 65.
    setAnimation(anims[kQuestionText], kQuestionAnims[question - 1][answer ? 1 : 0][isJapanese() ? 1 : 0]);
}

// Either direction key flips the answer, since there are only two. The result is the answer itself
// on decide, so 0 and 1 need no translation.
i32 COptionMenu::updateQuestion()
{
    if (question == OPTION_QUESTION_NONE)
        return 1;
    const CMouseState& mouse = getMouseState();
    // Moving the mouse onto the box that is not selected flips the answer. A click confirms only
    // the box already selected, and a flip returns first, so one call never does both.
    const i32 otherBox = answer == 0 ? optionrect::kNo : optionrect::kYes;
    if (pressed(kActionLeft) || pressed(kActionRight) || (mouse.moved && pointing(otherBox))) {
        answer = answer ? 0 : 1;
        playMenuSe(menuse::kCursor);
        setQuestionAnimation();
        return -1;
    }
    if (pressed(kActionDecide) || (answer == 0 && clicked(optionrect::kYes))) {
        playMenuSe(menuse::kDecide);
        return answer;
    }
    if (pressed(kActionCancel) || (answer == 1 && clicked(optionrect::kNo)) || rightPressed()) {
        playMenuSe(menuse::kCancel);
        return 1;
    }
    return -1;
}

// The calling page passes its own apply and defaults functions. The result is also true in the
// call that closes the question, so a caller that stops on true does not read the same press again
// as page input.
bool COptionMenu::runBindingQuestion(void (COptionMenu::*apply)(), void (COptionMenu::*defaults)())
{
    if (question == OPTION_QUESTION_NONE)
        return false;
    const i32 q = updateQuestion();
    if (q == -1)
        return true;
    if (q == 0 && question == OPTION_QUESTION_DISCARD) {
        // The page change closes the question.
        requestedPage = OPTION_PAGE_CONTROLS;
        return true;
    }
    if (q == 0 && question == OPTION_QUESTION_APPLY)
        (this->*apply)();
    else if (q == 0 && question == OPTION_QUESTION_DEFAULTS)
        (this->*defaults)();
    // Reached by a no to any of the questions too, which leaves the edited bindings as they are.
    closeQuestion();
    return true;
}

// actions and rects run in parallel and both need count entries. Each icon takes its x from the
// left edge of its click area, so the two stay together when the rectangles change with the
// language.
void COptionMenu::drawGuides(const i32* actions, const i32* rects, i32 count)
{
    for (i32 i = 0; i < count; ++i)
        drawGuideIcon(actions[i], f32(hitRects[rects[i]].left), 0.3f);
}
