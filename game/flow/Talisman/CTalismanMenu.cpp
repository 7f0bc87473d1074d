/*
 * Lets the player look through the talismans found so far and equip one. init works out which are
 * unlocked and where each direction leads, and enter poses the instances and texts of a state.
 * update drives the states: opening, selection, the details of the chosen talisman, the question,
 * and after an answer the opening again. Handlers only ask for a state through nextState, and the
 * following update enters it. Cancelling the selection leads to the closing state, where commit
 * writes the equipped talisman and its side effects to the game data.
 */
#include "flow/Talisman/CTalismanMenu.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieNameKey.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Menu/MenuWindows.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

namespace {

// Slots in anims. Icon t sits at kIcons + t, so the ten icons take 7 to 16, the end of the 17
// instances.
constexpr i32 kFrame = 2, kBoard = 3, kBackground = 1, kVariantHolder = 4, kQuestion = 5, kPicture = 6, kIcons = 7;
constexpr i32 kSeBack = 65;
constexpr i32 kDogTalisman = 7;
constexpr i32 kDogFlag = 20;
constexpr i32 kFontSlot = 1;

// Item number by talisman index. Added to 20000 it also gives the talisman's unlock flag, such as
// 23212 for talisman 2.
constexpr i32 kItems[CTalismanMenu::kTalismans] = {3326, 3327, 3212, 3213, 3214, 3215, 3329, 3335, 3332, 3333};
constexpr i32 kIconArea[CTalismanMenu::kTalismans][4] = {{75, 62, 210, 202}, {105, 222, 255, 392},
    {515, 252, 675, 377}, {725, 167, 815, 257}, {380, 22, 555, 147}, {350, 157, 540, 247}, {285, 252, 500, 402},
    {700, 272, 860, 412}, {565, 62, 670, 247}, {240, 42, 335, 217}};

// Candidates per talisman and direction (left, right, up, down, up-left,
// down-left, up-right, down-right) in priority order, -1 ending each.
constexpr i32 kCandidates[10][8][9] = {
    {{-1}, {9, 4, 5, 8, 3, 6, 2, 7, -1}, {-1}, {1, -1}, {-1}, {-1}, {-1}, {5, 6, 2, 7, -1}},
    {{-1}, {6, 2, 7, 9, 5, 4, 8, 3, -1}, {0, -1}, {-1}, {-1}, {-1}, {9, 5, 8, 3, -1}, {-1}},
    {{6, 1, 5, 9, 0, -1}, {7, 3, -1}, {8, -1}, {-1}, {5, 4, 9, 0, -1}, {-1}, {3, -1}, {-1}},
    {{8, 5, 4, 9, 0, -1}, {-1}, {-1}, {7, -1}, {8, 5, 4, 9, 0, -1}, {2, 6, 1, -1}, {-1}, {-1}},
    {{9, 0, -1}, {8, 3, 2, 7, -1}, {-1}, {5, 6, 2, -1}, {-1}, {5, 9, 1, 6, -1}, {-1}, {8, 3, 2, 7, -1}},
    {{9, 0, 1, -1}, {8, 3, 2, 7, -1}, {4, -1}, {6, 2, -1}, {9, 0, -1}, {6, 1, -1}, {8, -1}, {2, 7, -1}},
    {{1, 0, -1}, {2, 7, 8, 3, -1}, {5, 4, 9, -1}, {-1}, {9, 0, -1}, {-1}, {8, 3, -1}, {-1}},
    {{2, 6, 1, 8, 5, 4, 9, 0, -1}, {-1}, {3, -1}, {-1}, {8, 5, 4, 9, 0, -1}, {-1}, {-1}, {-1}},
    {{4, 5, 9, 0, -1}, {3, 7, -1}, {-1}, {2, -1}, {4, -1}, {5, 6, 1, -1}, {-1}, {3, 7, -1}},
    {{0, -1}, {4, 5, 8, 3, 6, 2, 7, -1}, {-1}, {6, 1, -1}, {-1}, {1, -1}, {4, 8, -1}, {5, 8, 3, -1}},
};

// The order must match the second index of kCandidates, because moveCursor uses these values to
// index neighbours. kNone equals kDirections and so lies outside the table; it must be tested
// before indexing.
enum Direction { kLeft, kRight, kUp, kDown, kUpLeft, kDownLeft, kUpRight, kDownRight, kNone };

i32 english() { return g_language == 0 ? 1 : 0; }

bool flagSet(i32 n)
{
    // Flags above 44999 lie outside the progress flags and count as not set.
    return n <= 44999 && g_gameData && g_gameData->flags && g_gameData->flags->get(n) != 0;
}

bool pressed(i32 action) { return getInputConfig().isActionDown(action); }
bool repeating(i32 action) { return getInputConfig().isActionRepeat(action); }

void styleWindow(CMessageWindowMgr* w, i32 window)
{
    w->setWindowColours(window, 255, 255, 255, 255);
    w->setWindowPosition(window, 0.0f, 8.0f);
}

} // namespace

// Construction already opens the screen. A virtual call in a constructor runs this class's own
// init, not an override in a derived class.
CTalismanMenu::CTalismanMenu()
{
    drawContext = nullptr;
    init();
}

CTalismanMenu::~CTalismanMenu() = default;

i32 CTalismanMenu::itemOf(i32 t) { return t >= 0 && t < kTalismans ? kItems[t] : -1; }

void CTalismanMenu::init()
{
    menuwindows::askToClose();
    state = TALISMAN_MENU_STATE_OPEN;
    nextState = 0;
    equipped = g_charMgr ? g_charMgr->equipTalisman : 0;
    // -1 means that no talisman has been highlighted yet. The first entry into the selection
    // replaces it, and later returns from the details page keep the cursor where it was.
    cursor = -1;
    answer = 0;
    unlockedCount = 0;
    for (i32& u : unlockedList)
        u = -1;
    // Talisman 0 needs no flag, so the list is never empty and the selection can fall back on
    // index 0.
    unlockedList[unlockedCount++] = 0;
    unlocked[0] = 1;
    for (i32 t = 1; t < kTalismans; ++t) {
        unlocked[t] = flagSet(20000 + kItems[t]) ? 1 : 0;
        if (unlocked[t])
            unlockedList[unlockedCount++] = t;
    }
    for (i32 t = 0; t < kTalismans; ++t)
        for (i32 d = 0; d < kDirections; ++d) {
            // The first unlocked candidate wins, and -1 means no move that way. From talisman 0 to
            // the right the list starts 9, 4, 5: with 9 locked and 4 unlocked, the neighbour is 4.
            // The table is built once here, so moving the cursor needs no search.
            neighbours[t][d] = -1;
            for (const i32* c = kCandidates[t][d]; *c >= 0; ++c)
                if (unlocked[*c]) {
                    neighbours[t][d] = *c;
                    break;
                }
        }
    m_file.take(6010);
    const u64 two = makeNameKey("2");
    for (i32 i = 0; i < kAnims; ++i) {
        RefPtr<PixieInstance>& a = anims[i];
        a = m_file.createInstance("6010");
        if (!a)
            continue;
        if (i == kVariantHolder)
            for (const char* part : {"warp0", "warp1", "talis4"})
                a->variantChoices[makeNameKey(part)] = two;
        else if (i == kQuestion)
            a->variantChoices[makeNameKey("gohome2")] = two;
        else if (i >= kIcons)
            a->variantChoices[makeNameKey("talis4")] = two;
        a->requestVariantTextures(0);
    }
    playMenuSe(menuse::kDecide);
    // Entered directly and not through nextState, so the instances are already posed if draw comes
    // before the first update.
    enter(TALISMAN_MENU_STATE_OPEN);
    for (i32 t = 0; t < kTalismans; ++t)
        iconRects[t] = {kIconArea[t][0], kIconArea[t][1], kIconArea[t][2], kIconArea[t][3]};
    const bool en = english() != 0;
    yesRect = {110, 357, 270, 462};
    noRect = {300, 352, 460, 467};
    // The left edges and the top repeat the icon positions in draw, 512 and 630 for English, 508
    // and 632 otherwise. Change both places together, or clicks will miss the icons.
    decideRect = en ? MenuRect{512, 487, 608, 517} : MenuRect{508, 487, 582, 517};
    cancelRect = en ? MenuRect{630, 487, 706, 517} : MenuRect{632, 487, 720, 517};
}

// The instances are let go before the file they were created from.
void CTalismanMenu::term()
{
    for (RefPtr<PixieInstance>& a : anims)
        a.reset();
    m_file.release();
    menuwindows::askToClose();
}

// Each talisman has a block of ten numbers from 4000. Talisman 3 gives 4030, or when equipped 4032
// and in English 4034. Talismans 1 and 8 have English versions of both: talisman 1 gives 4014, or
// 4016 when equipped.
i32 CTalismanMenu::iconAnimation(i32 t) const
{
    const bool eq = t == equipped;
    i32 n = 4000 + 10 * t;
    if (english() && (t == 1 || t == 8))
        n += eq ? 6 : 4;
    else if (eq)
        n += english() ? 4 : 2;
    return n;
}

// With withBoard the board is only made visible and placed, keeping the animation it has. Callers
// that pass false start one of their own on it.
void CTalismanMenu::showCommon(bool withBoard)
{
    const f32 cx = menuanim::kCentreX, cy = menuanim::kCentreY;
    menuanim::show(anims[kBackground], 4200, cx, cy, 0.85f);
    if (withBoard) {
        menuanim::setShown(anims[kBoard], true);
        menuanim::place(anims[kBoard], cx, cy, 0.83f);
    }
}

// The icon under the cursor gets its own depth to set it apart from the others at 0.84. The
// details page passes 0.84 and so removes the difference.
void CTalismanMenu::showIcons(f32 highlightedDepth)
{
    for (i32 t = 0; t < kTalismans; ++t)
        if (unlocked[t])
            menuanim::show(anims[kIcons + t], iconAnimation(t), menuanim::kCentreX, menuanim::kCentreY,
                t == cursor ? highlightedDepth : 0.84f);
}

// Hides all instances first, so each state has to show again whatever it needs. The closing state
// has no case below and therefore leaves the screen empty.
void CTalismanMenu::enter(i32 s)
{
    state = s;
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::setShown(a, false);
    // The question keeps the text windows that the details page made, since it doesn't build them
    // again.
    if (s < TALISMAN_MENU_STATE_ASK)
        menuwindows::clear();
    const f32 cx = menuanim::kCentreX, cy = menuanim::kCentreY;
    const i32 e = english();
    switch (s) {
    case TALISMAN_MENU_STATE_OPEN:
        // The two languages' numbers interleave: this frame is 4210 or in English 4212, the one of
        // the details page 4211 or 4213.
        menuanim::show(anims[kFrame], 4210 + 2 * e, cx, cy, 0.8f);
        showCommon(true);
        showIcons(0.82f);
        break;
    case TALISMAN_MENU_STATE_SELECT:
        menuanim::show(anims[kFrame], 4210 + 2 * e, cx, cy, 0.8f);
        showCommon(false);
        menuanim::show(anims[kBoard], 4220, cx, cy, 0.83f);
        showIcons(0.82f);
        readCentres();
        if (cursor == -1) {
            // A saved or scripted talisman outside the ten starts the cursor on the first.
            cursor = equipped >= 0 && equipped < kTalismans ? equipped : 0;
            // showIcons ran while the cursor was still -1 and gave no icon the highlighted depth,
            // so the chosen one is placed again.
            menuanim::place(anims[kIcons + cursor], cx, cy, 0.82f);
        }
        poseAnim(anims[kFrame], static_cast<u16>(4210 + 2 * e), cx, cy);
        if (anims[kFrame]) {
            // The text positions come from locators in the frame's animation, read after it has
            // been posed. If a locator is absent, the earlier position stays.
            auto l1 = anims[kFrame]->locators.find(makeNameKey("mamori1"));
            auto l2 = anims[kFrame]->locators.find(makeNameKey("mamori2"));
            if (l1 != anims[kFrame]->locators.end())
                textPos1 = {l1->second.x, l1->second.y, 0.1f};
            if (l2 != anims[kFrame]->locators.end())
                textPos2 = {l2->second.x, l2->second.y, 0.1f};
        }
        menuanim::setShown(anims[kFrame], true);
        showTexts();
        break;
    case TALISMAN_MENU_STATE_DETAILS:
        menuanim::show(anims[kFrame], 4211 + 2 * e, cx, cy, 0.8f);
        showCommon(false);
        menuanim::show(anims[kBoard], 4221, cx, cy, 0.83f);
        menuanim::show(anims[kQuestion], 4230 + 3 * e, cx, cy, 0.79f);
        showIcons(0.84f);
        // The picture is number 3 in the talisman's block, and in English 4 higher for talismans 1
        // and 8: cursor 8 gives 4083 or 4087.
        if (cursor >= 0)
            menuanim::show(anims[kPicture], 4003 + 10 * cursor + (e && (cursor == 1 || cursor == 8) ? 4 : 0), cx, cy,
                0.81f);
        showDetailsTexts();
        // 0 means neither answer is highlighted yet, so deciding can't equip anything until yes
        // has been picked.
        answer = 0;
        break;
    // Nothing is restarted here: the instances hidden above are only made visible again, so they
    // stay as the details page left them.
    case TALISMAN_MENU_STATE_ASK:
        menuanim::setShown(anims[kFrame], true);
        menuanim::setShown(anims[kBackground], true);
        menuanim::setShown(anims[kBoard], true);
        menuanim::setShown(anims[kQuestion], true);
        menuanim::setShown(anims[kPicture], true);
        for (i32 t = 0; t < kTalismans; ++t)
            menuanim::setShown(anims[kIcons + t], unlocked[t] != 0);
        break;
    default: break;
    }
}

// Takes each unlocked icon's centre from the translation in its first node's matrix. Nodes are
// placed relative to the middle of the screen, so that is added.
void CTalismanMenu::readCentres()
{
    for (i32 t = 0; t < kTalismans; ++t) {
        const RefPtr<PixieInstance>& a = anims[kIcons + t];
        // An icon that draws nothing has no quad to take its centre from.
        centres[t] = {menuanim::kCentreX, menuanim::kCentreY, 0.0f};
        if (!unlocked[t] || !a || a->nodeCount <= 0 || !a->nodes || !a->nodes[0])
            continue;
        const PixieDrawNode& n = *a->nodes[0];
        centres[t] = {n.world[12] + menuanim::kCentreX, n.world[13] + menuanim::kCentreY, 0.0f};
    }
}

void CTalismanMenu::showTexts()
{
    menuwindows::clear();
    CMessageWindowMgr* w = menuwindows::get();
    if (!w || cursor < 0)
        return;
    // Each talisman has ten ids, of which the first two are used: cursor 0 reads 50010 and 50011,
    // cursor 3 reads 50040 and 50041.
    const u32 id = static_cast<u32>(10 * (cursor + 5001));
    styleWindow(w, w->createTextWindowFromTable(kFontSlot, 0.1f, 1.0f, 1.0f, 0, 0, 0, id, textPos1.x, textPos1.y));
    styleWindow(w, w->createTextWindowFromTable(kFontSlot, 0.1f, 1.0f, 1.0f, 0, 0, 0, id + 1, textPos2.x, textPos2.y));
}

void CTalismanMenu::showDetailsTexts()
{
    menuwindows::clear();
    CMessageWindowMgr* w = menuwindows::get();
    if (!w || !g_itemMgr)
        return;
    const i32 item = itemOf(cursor);
    if (const char* name = g_itemMgr->getItemName(item))
        styleWindow(w, w->createTextWindowWithText(kFontSlot, 0.81f, 1.0f, 1.0f, 0, 0, 0, name, 530.0f, 213.0f));
    const ItemRecord* rec = g_itemMgr->findItemRecord(item);
    if (!rec)
        return;
    // At most five lines are filled, so the sixth entry stays null and there is a null after the
    // last line. The window call gets no count. The first text not found ends the list.
    const char* lines[6] = {};
    i32 count = 0;
    for (i32 i = 0; i < 5; ++i) {
        const char* text = getString(static_cast<u32>(rec->descriptionText() + i));
        if (!text)
            break;
        lines[count++] = text;
    }
    if (count > 0)
        styleWindow(w, w->createTextWindowWithLines(kFontSlot, 0.79f, 0.8f, 0.8f, 0, false, false, lines, 530.0f,
                           279.0f));
}

void CTalismanMenu::update()
{
    // A requested state is entered at the start of the next update, and 0 means no request, which
    // works because the states start at 1. It is cleared before enter runs.
    if (nextState != 0) {
        const i32 s = nextState;
        nextState = 0;
        enter(s);
    }
    switch (state) {
    case TALISMAN_MENU_STATE_OPEN:
        // Slot kIcons holds the icon of talisman 0, which is always unlocked and so always has an
        // opening animation to wait for.
        if (menuanim::animationEnded(anims[kIcons]))
            nextState = TALISMAN_MENU_STATE_SELECT;
        break;
    case TALISMAN_MENU_STATE_SELECT: updateSelect(); break;
    case TALISMAN_MENU_STATE_DETAILS:
        if (menuanim::animationEnded(anims[kQuestion]))
            nextState = TALISMAN_MENU_STATE_ASK;
        break;
    case TALISMAN_MENU_STATE_ASK: updateAsk(); break;
    case TALISMAN_MENU_STATE_CLOSE:
        commit();
        if (g_menuMgr)
            g_menuMgr->result = 1;
        break;
    default: break;
    }
}

void CTalismanMenu::updateSelect()
{
    const u32 events = getMouseState().events;
    if (pressed(kActionCancel) || (events & mouseevent::kSecondaryPressed) || cancelRect.clicked()) {
        playMenuSe(menuse::kCancel);
        nextState = TALISMAN_MENU_STATE_CLOSE;
    } else if (pressed(kActionDecide) || decideRect.clicked() || (cursor >= 0 && iconRects[cursor].clicked())) {
        playMenuSe(menuse::kDecide);
        nextState = TALISMAN_MENU_STATE_DETAILS;
        // Skips the cursor move, so the details page shows the talisman that was chosen.
        return;
    }
    moveCursor();
}

// Swaps the depths of the two icons without restarting their animations. The cursor has to be set
// before showTexts, which reads it to pick the texts.
void CTalismanMenu::setHighlight(i32 from, i32 to)
{
    if (from >= 0)
        menuanim::place(anims[kIcons + from], menuanim::kCentreX, menuanim::kCentreY, 0.84f);
    menuanim::place(anims[kIcons + to], menuanim::kCentreX, menuanim::kCentreY, 0.82f);
    cursor = to;
    playMenuSe(menuse::kCursor);
    showTexts();
}

void CTalismanMenu::moveCursor()
{
    if (cursor < 0)
        return;
    // Left wins over right and up over down, so at most one of each pair is set. Left with up
    // makes kUpLeft, which is looked up on its own: if it has no neighbour, the cursor stays and
    // plain left isn't tried.
    const bool left = repeating(kActionLeft), right = !left && repeating(kActionRight);
    const bool up = repeating(kActionUp), down = !up && repeating(kActionDown);
    Direction d = kNone;
    if (left)
        d = up ? kUpLeft : down ? kDownLeft : kLeft;
    else if (right)
        d = up ? kUpRight : down ? kDownRight : kRight;
    else if (up)
        d = kUp;
    else if (down)
        d = kDown;
    // Returns even when there is no neighbour, so the pointer is ignored while a direction
    // repeats.
    if (d != kNone) {
        const i32 to = neighbours[cursor][d];
        if (to >= 0)
            setHighlight(cursor, to);
        return;
    }
    if (!getMouseState().moved)
        return;
    for (i32 k = 0; k < kTalismans; ++k)
        if (k != cursor && iconRects[k].holdsPointer() && flagSet(20000 + kItems[k])) {
            setHighlight(cursor, k);
            return;
        }
}

void CTalismanMenu::updateAsk()
{
    const u32 events = getMouseState().events;
    const i32 e = english();
    if (pressed(kActionCancel) || (events & mouseevent::kSecondaryPressed)) {
        playMenuSe(kSeBack);
        nextState = TALISMAN_MENU_STATE_OPEN;
        return;
    }
    // A click counts only on the answer already highlighted; moving the pointer onto an answer
    // highlights it below. Deciding with no answer plays the sound and stays on the question.
    if (pressed(kActionDecide) || (answer == 1 && yesRect.clicked()) || (answer == 2 && noRect.clicked())) {
        playMenuSe(menuse::kDecide);
        if (answer == 1) {
            // The character manager learns of the change at once, while the save data gets it only
            // in commit, when the screen closes.
            equipped = cursor;
            if (g_charMgr)
                g_charMgr->equipTalisman = cursor;
        }
        if (answer == 1 || answer == 2)
            nextState = TALISMAN_MENU_STATE_OPEN;
        return;
    }
    const bool moved = getMouseState().moved != 0;
    i32 chosen = 0;
    if (pressed(kActionLeft) || (events & mouseevent::kWheelUp) || (moved && yesRect.holdsPointer()))
        chosen = 1;
    else if (pressed(kActionRight) || (events & mouseevent::kWheelDown) || (moved && noRect.holdsPointer()))
        chosen = 2;
    // An unchanged answer does nothing, so the sound isn't repeated. The question's animations
    // follow the answer: 4231 for yes and 4232 for no, in English 4234 and 4235.
    if (chosen != 0 && chosen != answer) {
        answer = chosen;
        playMenuSe(menuse::kCursor);
        menuanim::setAnimation(anims[kQuestion], 4230 + 3 * e + answer);
    }
}

// Works from equipped and not from the cursor, so closing without a new choice writes the talisman
// worn before. Each manager is tested separately, and one that is absent skips only its own part.
void CTalismanMenu::commit()
{
    if (g_itemMgr) {
        // setNum re-clamps the count to what the equipped talisman allows.
        if (equipped != 1)
            g_itemMgr->setNum(3001, g_itemMgr->getNum(3001), false);
        if (equipped != 8)
            g_itemMgr->setNum(3003, g_itemMgr->getNum(3003), false);
    }
    if (g_charMgr) {
        g_charMgr->handTimer = g_charMgr->emblemTimer = 0;
        g_charMgr->handPeriodFrames = g_charMgr->magatamaPeriodFrames = g_charMgr->emblemPeriodFrames = 0;
        g_charMgr->handRemainder = 0.0f;
    }
    // Written in both cases, so taking off talisman 7 clears the flag again.
    if (g_gameData && g_gameData->flags)
        g_gameData->flags->set(kDogFlag, equipped == kDogTalisman ? 1 : 0);
    if (g_gameData && g_gameData->placeState)
        g_gameData->placeState->setValue(0, static_cast<u32>(equipped));
}

// Draws the instances in slot order, background before frame and icons last. The button icons need
// the screen view and are left out without it.
void CTalismanMenu::draw()
{
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::draw(a, drawContext);
    if (!g_screenView)
        return;
    const bool en = english() != 0;
    const bool keyboard = getInputConfig().keyboardMode != 0;
    g_screenView->drawActionIcon(kActionDecide, keyboard, en ? 512.0f : 508.0f, 487.0f, 0.1f, menuanim::kOpaqueWhite);
    g_screenView->drawActionIcon(kActionCancel, keyboard, en ? 630.0f : 632.0f, 487.0f, 0.1f, menuanim::kOpaqueWhite);
}
