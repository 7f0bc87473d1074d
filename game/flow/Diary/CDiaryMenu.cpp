/*
 * Runs the diary screen as a small state machine: opening, reading, turning either way and
 * closing. Input while reading, or the end of an animation, only sets pendingState; the next
 * update makes it current and calls setupPage, which picks the animations to show. The page number
 * itself changes partway through a turn, and draw adds the button icons whenever the arrows are
 * up.
 */
#include "flow/Diary/CDiaryMenu.h"

#include "Pixie/PixieInstance.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Menu/MenuWindows.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"

namespace {

constexpr i32 kArrows = 0, kContent = 1, kBackground = 2, kOverlay = 3;
constexpr i32 kSeOpenedByScript = 26;
constexpr i32 kSeTurn = 17;
constexpr i32 kSeBrowseBack = 66;
constexpr i32 kSeScriptBack = 59;

bool english() { return g_language == 0; }

// Missing game data or flags count as a flag that is not set, so unlockedPage then ends at -1 for
// groups other than 1.
bool flagSet(i32 n) { return g_gameData && g_gameData->flags && g_gameData->flags->get(n) != 0; }


} // namespace

CDiaryMenu::CDiaryMenu(i32 requested) : requestedPage(requested)
{
    // draw hands this pointer on, so it has to be assigned after construction and before the first
    // draw.
    drawContext = nullptr;
    init();
}

CDiaryMenu::~CDiaryMenu() = default;

i32 CDiaryMenu::unlockedPage(i32 group)
{
    if (group == 1)
        return 1;
    // Ordered from the last page down, because the first flag found set decides. With 15500 set
    // and the four rows above it clear the answer is 5, whatever the lower flags hold.
    static constexpr struct {
        i32 flag, page;
    } kUnlocks[] = {{18700, 9}, {18200, 8}, {17500, 7}, {16500, 6}, {15500, 5}, {13500, 4}, {12500, 3}, {11500, 2},
        {10500, 1}};
    for (const auto& u : kUnlocks)
        if (flagSet(u.flag))
            return u.page;
    return -1;
}

void CDiaryMenu::init()
{
    menuwindows::askToClose();
    playerGroup = g_charMgr ? g_charMgr->playerGroup : 2;
    highestPage = unlockedPage(playerGroup);
    if (requestedPage < 0) {
        page = 1;
    } else {
        page = requestedPage;
        playMenuSe(kSeOpenedByScript);
    }
    targetPage = 0;
    state = kOpening;
    pendingState = 0;
    pageTurned = 0;
    contentAnimation = -1;
    menuwindows::askToClose();
    const i32 file = playerGroup == 1 ? 6021 : 6020;
    m_file.take(file);
    const std::string object = std::to_string(file);
    for (RefPtr<PixieInstance>& a : anims)
        a = m_file.createInstance(object.c_str());
    // Needs the state, the page and the instances set above, since it chooses and places the
    // opening animation from them.
    setupPage();
    const bool en = english();
    pageLeftRect = {230, 487, 270, 517};
    pageRightRect = {271, 487, en ? 390 : 435, 517};
    backRect = {780, 487, en ? 855 : 870, 517};
}

void CDiaryMenu::term()
{
    for (RefPtr<PixieInstance>& a : anims)
        a.reset();
    m_file.release();
    menuwindows::askToClose();
}

i32 CDiaryMenu::contentFor(i32 base, i32 p) const
{
    // Page 3 with base 1001 gives 1031, or 1034 in English. English page 1 is offset by 4 instead
    // of 3 because 1013 is the Japanese closing animation, so that page reads with 1015.
    const i32 off = english() ? (p == 1 ? 4 : 3) : 0;
    return base + 10 * p + off;
}

i32 CDiaryMenu::arrowAnimation() const
{
    // Japanese, English for player group 1, English for the others.
    const i32 style = !english() ? 0 : playerGroup == 1 ? 1 : 2;
    static constexpr i32 kNone[3] = {130, 131, 170}, kFirst[3] = {120, 121, 160}, kLast[3] = {110, 111, 150},
                         kBoth[3] = {100, 101, 140};
    // A single page to read has no arrows. This test comes first because page 1 with highestPage 1
    // would otherwise match the first-page case.
    if (requestedPage >= 1 || highestPage == 1)
        return kNone[style];
    if (page == 1)
        return kFirst[style];
    if (page == highestPage)
        return kLast[style];
    return kBoth[style];
}

void CDiaryMenu::setupPage()
{
    // Everything is hidden first and then shown as needed, which is how the arrows stay away
    // during opening and closing.
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::setShown(a, false);
    const f32 cx = menuanim::kCentreX, cy = menuanim::kCentreY;
    menuanim::show(anims[kBackground], 300, cx, cy, 0.85f);
    menuanim::setShown(anims[kOverlay], true);
    menuanim::setAnimation(anims[kOverlay], 200, true);
    menuanim::place(anims[kOverlay], cx, cy, 0.8f);
    const RefPtr<PixieInstance>& content = anims[kContent];
    switch (state) {
    case kOpening: contentAnimation = contentFor(1000, page); break;
    case kClosing: contentAnimation = !english() ? 1013 : playerGroup == 1 ? 1016 : 1017; break;
    case kReading: contentAnimation = contentFor(1001, page); break;
    // The turns use targetPage because page still holds the old number when the turn is set up.
    case kTurningForward: contentAnimation = contentFor(1000, targetPage); break;
    case kTurningBack: contentAnimation = contentFor(1002, targetPage); break;
    default: break;
    }
    if (state == kReading) {
        // The reading animation carries on where the opening or turn left the page.
        menuanim::setShown(content, true);
        menuanim::setAnimation(content, contentAnimation);
    } else {
        menuanim::show(content, contentAnimation, cx, cy, 0.9f);
    }
    // During a turn the arrows are still those of the page being left; the setup for kReading
    // afterwards picks the new ones.
    if (state == kReading || state == kTurningForward || state == kTurningBack)
        menuanim::show(anims[kArrows], arrowAnimation(), cx, cy, 0.79f);
}

void CDiaryMenu::update()
{
    // Changes wait for the next update so that a state's step finishes under the state it began
    // with, and setupPage runs once per change.
    if (pendingState != 0) {
        pageTurned = 0;
        state = pendingState;
        pendingState = 0;
        setupPage();
    }
    switch (state) {
    case kOpening:
        if (menuanim::animationEnded(anims[kContent]))
            pendingState = kReading;
        break;
    case kClosing:
        // The result is set only after the closing animation has played out, so the screen is not
        // reported closed while it still moves.
        if (menuanim::animationEnded(anims[kContent]) && g_menuMgr)
            g_menuMgr->result = 1;
        break;
    case kReading: updateReading(); break;
    case kTurningForward:
    case kTurningBack: updateTurning(); break;
    default: break;
    }
}

void CDiaryMenu::updateReading()
{
    const CInputConfig& input = getInputConfig();
    const u32 events = getMouseState().events;
    const bool browsing = requestedPage < 0;
    // Tested first and followed by a return, so closing wins over a page turn asked for in the
    // same frame.
    if (input.isActionDown(kActionCancel) || (events & mouseevent::kSecondaryPressed) || backRect.clicked()) {
        playMenuSe(browsing ? kSeBrowseBack : kSeScriptBack);
        menuwindows::askToClose();
        pendingState = kClosing;
        return;
    }
    // Returns even when no turn is possible, so left also hides a right input of the same frame.
    // Page 1 stays where it is.
    if (input.isActionPress(kActionPageLeft) || (events & mouseevent::kWheelUp) || pageLeftRect.clicked()) {
        if (browsing && page >= 2) {
            pendingState = kTurningBack;
            targetPage = page - 1;
        }
        return;
    }
    if (input.isActionPress(kActionPageRight) || (events & mouseevent::kWheelDown) || pageRightRect.clicked()) {
        // A highestPage of -1 blocks this too, as page is at least 1 while browsing.
        if (browsing && page < highestPage) {
            pendingState = kTurningForward;
            targetPage = page + 1;
        }
    }
}

void CDiaryMenu::updateTurning()
{
    const RefPtr<PixieInstance>& content = anims[kContent];
    const i32 frame = content ? static_cast<i32>(content->frame) : 0;
    // Frames are cut to whole numbers, so a forward turn at 9.9 counts as 9 and keeps the old page
    // until frame 10.
    const i32 switchFrame = state == kTurningForward ? 10 : 6;
    // A turn that ends before its switching frame (or shows nothing) still
    // lands on its page.
    if (!pageTurned && (frame >= switchFrame || menuanim::animationEnded(content))) {
        // pageTurned limits the switch to once per turn; update clears it when the next state
        // takes over.
        page = targetPage;
        pageTurned = 1;
        menuwindows::askToClose();
    }
    if (content && content->frame == 2.0f)
        playMenuSe(kSeTurn);
    // The block above also accepts an ended animation, so page has been switched by the time
    // reading is requested.
    if (menuanim::animationEnded(content))
        pendingState = kReading;
}

void CDiaryMenu::draw()
{
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::draw(a, drawContext);
    if ((state != kReading && state != kTurningForward && state != kTurningBack) || !g_screenView)
        return;
    const bool en = english();
    const bool keyboard = getInputConfig().keyboardMode != 0;
    // Grey marks a direction that leads nowhere: the left icon on page 1, the right one on the
    // highest page, and both when there is no paging.
    const bool paging = requestedPage < 1 && highestPage != 1;
    g_screenView->drawActionIcon(kActionPageLeft, keyboard, en ? 240.0f : 235.0f, 487.0f, 0.1f,
        paging && page != 1 ? menuanim::kOpaqueWhite : menuanim::kGrey);
    g_screenView->drawActionIcon(kActionPageRight, keyboard, en ? 270.0f : 265.0f, 487.0f, 0.1f,
        paging && page != highestPage ? menuanim::kOpaqueWhite : menuanim::kGrey);
    g_screenView->drawActionIcon(kActionCancel, keyboard, 780.0f, 487.0f, 0.1f, menuanim::kOpaqueWhite);
}
