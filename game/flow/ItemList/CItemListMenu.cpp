/*
 * Runs a paged item grid as a state machine. init builds three sorted item lists from the item
 * records, reads drawing positions from animation locators and picks a starting list. update first
 * applies the state waiting in pendingState and restarts the animations, then waits for the frame
 * animation or, while choosing, reads input. Page, row and column together form the cursor, which
 * drawing, the description and the pick turn into an item through itemAt. The counts belong to the
 * current list, so a change of list has to refresh them. Results leave through the menu manager.
 */
#include "flow/ItemList/CItemListMenu.h"

#include "Core/Input/PadState.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieNameKey.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Menu/MenuWindows.h"
#include "framework/Data/Language.h"
#include "framework/Data/StringLists.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"

#include <algorithm>
#include <string>

namespace {

constexpr i32 kFile = 6040;
constexpr i32 kFrame = 0, kBackArrow = 1, kForwardArrow = 2, kLayout = 3, kBackground = 4, kCursor = 5, kTab = 6,
              kTitle = 7;
constexpr i32 kSeSwitch = 17;
constexpr i32 kSeBrowseBack = 65;
constexpr i32 kNotRevealedText = 10008;

bool english() { return g_language == 0; }

bool pressed(i32 action) { return getInputConfig().isActionDown(action); }
bool repeating(i32 action) { return getInputConfig().isActionRepeat(action); }
void lockRepeat() { g_padState.repeatLocked = 1; }

// Gives the base number for a list; setStateAnims uses the base while opening, base + 1 while
// choosing or turning and base + 2 while closing. English key items thus run through 1110, 1111
// and 1112.
i32 tabAnimation(i32 list)
{
    const bool en = english();
    switch (list) {
    case 1: return en ? 1110 : 1010;
    case 0: return en ? 1130 : 1030;
    default: return en ? 1120 : 1020;
    }
}

i32 group() { return g_charMgr ? g_charMgr->playerGroup : 2; }

bool gotFlag(i32 item) { return g_itemMgr && g_itemMgr->isGot(item); }
i32 countOf(i32 item) { return g_itemMgr ? g_itemMgr->getNum(item) : 0; }
const ItemRecord* recordOf(i32 item) { return g_itemMgr ? g_itemMgr->findItemRecord(item) : nullptr; }

RefPtr<CGraResource> texture(i32 id)
{
    if (!g_graResTable)
        return {};
    auto it = g_graResTable->textures.find(id);
    return it == g_graResTable->textures.end() ? RefPtr<CGraResource>() : it->second;
}

CItemListMenu::Pos locator(const RefPtr<PixieInstance>& anim, const char* name)
{
    CItemListMenu::Pos p;
    if (!anim)
        return p;
    auto it = anim->locators.find(makeNameKey(name));
    if (it != anim->locators.end())
        p = {it->second.x, it->second.y, it->second.depth};
    return p;
}

void setStyle(CMessageWindowMgr* w, i32 window)
{
    w->setWindowPosition(window, 0.0f, 8.0f);
    w->setWindowColours(window, 0, 0, 0, 255);
}

} // namespace

// A number outside 0 to 2 selects browsing: 5 is stored as -1. init is virtual, but called from a
// constructor it runs this class's version, and fixedList must be set before it because init
// branches on it.
CItemListMenu::CItemListMenu(i32 fixed) : fixedList(fixed >= 0 && fixed <= 2 ? fixed : -1)
{
    drawContext = nullptr;
    init();
}

CItemListMenu::~CItemListMenu() = default;

void CItemListMenu::init()
{
    const bool en = english();
    gridRect = {70, 82, 775, 472};
    tabRect = {610, 42, 885, 132};
    pageUpRect = {25, 72, 65, 132};
    pageDownRect = {25, 412, 65, 462};
    pageLeftRect = {125, 487, 165, 517};
    pageRightRect = en ? MenuRect{166, 487, 310, 517} : MenuRect{166, 487, 340, 517};
    backRect = en ? MenuRect{777, 487, 870, 517} : MenuRect{780, 487, 860, 517};
    if (g_menuMgr)
        g_menuMgr->result = 0;
    // Browsing starts in kOpening and waits for the frame animation, whereas a fixed list takes
    // input from the first update. pendingState uses 0 for no request, which works because the
    // states count from 1.
    if (fixedList < 0) {
        state = kOpening;
    } else {
        menuwindows::clear();
        state = kChoosing;
    }
    pendingState = previousState = 0;

    m_file.take(kFile);
    const u64 variant = makeNameKey(std::to_string(group()).c_str());
    const u64 variantEn = makeNameKey((std::to_string(group()) + "_en").c_str());
    for (RefPtr<PixieInstance>& a : anims) {
        a = m_file.createInstance("6040");
        if (!a)
            continue;
        for (const char* part : {"item3", "item4", "item5", "item6"})
            a->variantChoices[makeNameKey(part)] = variant;
        if (en)
            a->variantChoices[makeNameKey("item6_en")] = variantEn;
        a->requestVariantTextures(1);
    }
    buildLists();

    // The locators are read from posed animations, so both are posed before reading. The positions
    // are copies and survive the change of animation that setStateAnims makes next; it has to come
    // after them because its placeCursor call uses smallIconPos.
    poseAnim(anims[kFrame], 1100, menuanim::kCentreX, menuanim::kCentreY);
    listPagePos = locator(anims[kFrame], "ListPage");
    smallIconPos = locator(anims[kFrame], "I_Small");
    poseAnim(anims[kLayout], static_cast<u16>(en ? 1130 : 1030), menuanim::kCentreX, menuanim::kCentreY);
    bigIconPos = locator(anims[kLayout], "I_Big");
    itemNamePos = locator(anims[kLayout], "ItemName");
    itemTextPos = locator(anims[kLayout], "ItemText");

    setStateAnims();
    menuwindows::askToClose();
    if (fixedList < 0) {
        list = 1;
        column = row = 0;
        page = 1;
        counts();
        showArrows();
        menuanim::setAnimation(anims[kTab], tabAnimation(list));
        placeCursor();
    } else {
        setList(fixedList);
    }
    iconSheets[0] = texture(en ? 32 : 30);
    iconSheets[1] = texture(31);
}

void CItemListMenu::term()
{
    for (RefPtr<PixieInstance>& a : anims)
        a.reset();
    m_file.release();
    menuwindows::askToClose();
}

void CItemListMenu::buildLists()
{
    keyItems.clear();
    collectionItems.clear();
    consumableItems.clear();
    if (!g_itemMgr)
        return;
    struct Entry {
        i32 order, item;
    };
    std::vector<Entry> byList[3];
    for (i32 r = 0; r < g_itemMgr->recordCount; ++r) {
        const ItemRecord* rec = g_itemMgr->getItemRecordByIndex(r);
        if (!rec || rec->notCounted())
            continue;
        const i32 a = rec->attribute();
        if (a >= 0 && a <= 2)
            byList[a].push_back({rec->sortOrder(), rec->number()});
    }
    // Sorts by the records' order value; the stable sort keeps record order among equals, so items
    // 7, 8 and 9 with orders 5, 2 and 5 come out as 8, 7, 9.
    for (auto& entries : byList)
        std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : byList[0])
        consumableItems.push_back(e.item);
    for (const Entry& e : byList[1])
        keyItems.push_back(e.item);
    for (const Entry& e : byList[2])
        collectionItems.push_back(e.item);
}

const std::vector<i32>& CItemListMenu::items(i32 l) const
{
    return l == 0 ? consumableItems : l == 1 ? keyItems : collectionItems;
}

void CItemListMenu::counts()
{
    itemCount = static_cast<i32>(items(list).size());
    // Integer division truncates toward zero, which makes the formulas hold for an empty list too:
    // 32 items give 31 / 5 + 1 = 7 rows and 31 / 30 + 1 = 2 pages, 0 items give 1 row and 1 page.
    rowCount = (itemCount - 1) / kColumns + 1;
    pageCount = (itemCount - 1) / kPerPage + 1;
}

i32 CItemListMenu::lastColumn(i32 r) const
{
    // R is the row counted from the start of the list. With 32 items, row 0 of page 2 is R = 6,
    // and 30 + 4 is past index 31, so the last column is 32 - 30 - 1 = 1. A row past the end
    // yields 0, the same as a row of one item.
    const i32 R = r + kRows * (page - 1);
    if (kColumns * R + 4 <= itemCount - 1)
        return 4;
    return std::max(0, itemCount - kColumns * R - 1);
}

i32 CItemListMenu::itemAt(i32 p, i32 r, i32 c) const
{
    // Pages count from 1, rows and columns from 0: page 2, row 0, column 1 is index 31. Cells past
    // the end give -1.
    const i32 index = (p - 1) * kPerPage + r * kColumns + c;
    const std::vector<i32>& l = items(list);
    return index >= 0 && index < static_cast<i32>(l.size()) ? l[static_cast<size_t>(index)] : -1;
}

i32 CItemListMenu::cursorItem() const { return itemAt(page, row, column); }

void CItemListMenu::placeCursor()
{
    menuanim::place(anims[kCursor], smallIconPos.x + 64.0f * static_cast<f32>(column),
        smallIconPos.y + 64.0f * static_cast<f32>(row), 0.1f);
}

void CItemListMenu::showArrows()
{
    menuanim::setShown(anims[kBackArrow], state == kChoosing && page > 1);
    menuanim::setShown(anims[kForwardArrow], state == kChoosing && pageCount >= 2 && page < pageCount);
}

void CItemListMenu::setList(i32 l)
{
    list = l;
    column = row = 0;
    page = 1;
    // Until this runs pageCount still describes the previous list, and the forward arrow below
    // depends on it.
    counts();
    menuanim::setShown(anims[kBackArrow], false);
    menuanim::setShown(anims[kForwardArrow], state == kChoosing && pageCount >= 2 && page < pageCount);
    menuanim::setAnimation(anims[kTab], tabAnimation(list));
    placeCursor();
    updateDescription();
}

void CItemListMenu::preselect(i32 item)
{
    const std::vector<i32>& l = items(list);
    const auto found = std::find(l.begin(), l.end(), item);
    // Index 37 becomes page 2, column 2 and row 7 / 5 = 1. An item the list lacks falls back to
    // index 0. The page is set directly, without the turning state that moveCursor requests.
    const i32 index = found == l.end() ? 0 : static_cast<i32>(found - l.begin());
    page = index / kPerPage + 1;
    column = index % kColumns;
    row = (index % kPerPage) / kColumns;
    showArrows();
    placeCursor();
    updateDescription();
    viewOnly = item > 0 ? 1 : 0;
}

void CItemListMenu::setStateAnims()
{
    const f32 cx = menuanim::kCentreX, cy = menuanim::kCentreY;
    menuanim::show(anims[kBackground], 300, cx, cy, 0.15f);
    static constexpr i32 kFrameAnim[5] = {0, 1100, 1101, 1100, 1102};
    menuanim::show(anims[kFrame], kFrameAnim[state], cx, cy, 0.4f);
    const i32 tab = tabAnimation(list);
    if (state == kChoosing && previousState == kTurning)
        menuanim::setShown(anims[kTab], true); // the page turn's tab plays on
    else if (state == kClosing)
        menuanim::show(anims[kTab], tab + 2, cx, cy, 0.985f);
    else
        menuanim::show(anims[kTab], state == kOpening ? tab : tab + 1, cx, cy, 0.225f);
    if (state == kOpening || state == kChoosing) {
        menuanim::show(anims[kTitle], (fixedList < 0 ? 100 : 110) + (english() ? 1 : 0), cx, cy, 0.1f);
    } else {
        menuanim::setShown(anims[kTitle], true);
    }
    const bool choosing = state == kChoosing;
    menuanim::show(anims[kBackArrow], 720, cx, cy, 0.1f);
    menuanim::show(anims[kForwardArrow], 730, cx, cy, 0.1f);
    showArrows();
    if (choosing)
        menuanim::setAnimation(anims[kCursor], 700);
    menuanim::setShown(anims[kCursor], choosing);
    placeCursor();
}

void CItemListMenu::updateDescription()
{
    // moveCursor changes the page at once, but the turn starts on the next update. Returning here
    // leaves the old text up until then and keeps the new page's text back until kChoosing
    // returns.
    if (state != kChoosing || pendingState == kTurning)
        return;
    menuwindows::askToClose();
    CMessageWindowMgr* w = menuwindows::get();
    if (!w)
        return;
    const i32 item = cursorItem();
    const ItemRecord* rec = item >= 0 ? recordOf(item) : nullptr;
    if (rec) {
        // A consumable stays readable once its got flag is set, even with none left; key and
        // collection items need a count above 0.
        const bool revealed = rec->attribute() == ItemRecord::kConsume ? gotFlag(item) : countOf(item) > 0;
        if (revealed) {
            const char* name = g_itemMgr->getItemName(item);
            if (name) {
                const i32 n = w->createTextWindowWithText(1, 0.2f, 1.2f, 1.2f, 0, 0, 0, name, itemNamePos.x,
                    itemNamePos.y);
                setStyle(w, n);
            }
            const char* lines[6] = {};
            i32 count = 0;
            // Up to five consecutive strings form the description; missing ones are skipped and
            // the rest close up. Six slots for five lines leave a null after the last one, and the
            // call below passes no count.
            for (i32 i = 0; i < 5; ++i)
                if (const char* text = getString(static_cast<u32>(rec->descriptionText() + i)))
                    lines[count++] = text;
            if (count > 0) {
                const i32 t = w->createTextWindowWithLines(1, 0.2f, 1.0f, 1.0f, 0, false, false, lines,
                    itemTextPos.x, itemTextPos.y);
                setStyle(w, t);
            }
        } else {
            const i32 t = w->createTextWindowFromTable(1, 0.2f, 1.2f, 1.2f, 0, 0, 0, kNotRevealedText, itemTextPos.x,
                itemTextPos.y);
            setStyle(w, t);
        }
    }
    // One full-width digit per decimal digit, so that a page of 10 or more still reads.
    std::string digits;
    for (char c : std::to_string(page)) {
        // UTF-8 encodes the full-width digits 0 to 9 as EF BC 90 to EF BC 99, so page 12 becomes
        // EF BC 91 EF BC 92.
        digits += '\xEF';
        digits += '\xBC';
        digits += static_cast<char>(0x90 + (c - '0'));
    }
    const i32 p = w->createTextWindowWithText(1, 0.2f, 1.0f, 1.0f, 0, 0, 0, digits.c_str(), listPagePos.x,
        listPagePos.y);
    setStyle(w, p);
}

// Returns true when a direction key was taken, even if the cursor ends up where it began, or when
// the pointer changed the cell or page; updateChoosing then starts its input delay. The mouse is
// read when no direction was taken.
bool CItemListMenu::moveCursor()
{
    const i32 oldColumn = column, oldRow = row, oldPage = page;
    bool pageChanged = false;
    bool moved = false;
    auto turnTo = [&](i32 p) {
        if (p != page) {
            page = p;
            pageChanged = true;
        }
    };
    if (repeating(kActionLeft)) {
        moved = true;
        if (--column < 0)
            column = lastColumn(row);
        if (column == 0)
            lockRepeat();
    } else if (repeating(kActionRight)) {
        moved = true;
        if (++column > lastColumn(row))
            column = 0;
        if (column == lastColumn(row))
            lockRepeat();
    } else if (repeating(kActionUp) && rowCount > 1) {
        moved = true;
        if (row > 0) {
            if (--row == 0)
                lockRepeat();
        } else if (page > 1) {
            turnTo(page - 1);
            // Only the last page can be short, so the page before is full and row 5 exists there
            // in every column.
            row = 5;
        }
    } else if (repeating(kActionDown) && rowCount - kRows * (page - 1) > 1) {
        moved = true;
        const i32 last = std::min(rowCount - kRows * (page - 1), kRows) - 1;
        if (row >= last) {
            if (page < pageCount) {
                // The page has to change first, since lastColumn reads it: column 4 moving onto a
                // page of two items becomes column 1.
                turnTo(page + 1);
                row = 0;
                column = std::min(column, lastColumn(0));
            }
        } else if (lastColumn(row + 1) < column) {
            // The next row is too short for this column, so the cursor wraps to the top instead of
            // sliding sideways: with 13 items, Down from row 1, column 4 goes to row 0, column 4.
            row = 0;
            if (page < pageCount)
                turnTo(page + 1);
        } else {
            row = row + 1;
            if (row == 5 || lastColumn(row + 1) < column)
                lockRepeat();
        }
    }
    if (!moved) {
        const CMouseState& m = getMouseState();
        if ((m.events & mouseevent::kWheelUp) || pageUpRect.clicked())
            turnTo(std::max(1, page - 1));
        else if ((m.events & mouseevent::kWheelDown) || pageDownRect.clicked())
            turnTo(std::min(pageCount, page + 1));
        // A resting pointer is ignored so that it does not pull back a cursor moved by keys; after
        // a page change made here it is read again, because the cell beneath it now holds another
        // item.
        if ((m.moved || pageChanged) && gridRect.holdsPointer()) {
            const i32 c = (m.x - gridRect.left) / 64;
            const i32 r = (m.y - gridRect.top) / 64;
            const i32 rowsHere = std::min(rowCount - kRows * (page - 1), kRows);
            if (c >= 0 && c < kColumns && r >= 0 && r < rowsHere) {
                row = r;
                column = std::min(c, lastColumn(r));
            }
        }
    }
    if (pageChanged) {
        // The new page may be shorter than the old one. Row is limited first because the column
        // limit depends on it.
        row = std::clamp(row, 0, std::max(0, std::min(rowCount - kRows * (page - 1), kRows) - 1));
        column = std::min(column, lastColumn(row));
    }
    if (column == oldColumn && row == oldRow && page == oldPage)
        return moved;
    playMenuSe(menuse::kCursor);
    if (pageChanged)
        pendingState = kTurning;
    return true;
}

void CItemListMenu::update()
{
    if (inputDelay > 0)
        --inputDelay;
    if (pendingState != 0) {
        previousState = state;
        state = pendingState;
        pendingState = 0;
        setStateAnims();
        menuwindows::askToClose();
        updateDescription();
    }
    if (state == kOpening || state == kTurning) {
        if (menuanim::animationEnded(anims[kFrame]))
            pendingState = kChoosing;
    } else if (state == kClosing) {
        if (menuanim::animationEnded(anims[kFrame]) && g_menuMgr)
            g_menuMgr->result = 1;
    } else if (state == kChoosing) {
        updateChoosing();
    }
}

void CItemListMenu::updateChoosing()
{
    if (inputDelay < 1 && moveCursor()) {
        // update counts this down before testing it, so a delay of 4 skips the cursor on the next
        // three updates, and the 6 after a list switch skips five.
        inputDelay = 4;
        placeCursor();
        updateDescription();
    }
    if (fixedList < 0) {
        bool switched = false;
        if (pressed(kActionPageLeft) || pageLeftRect.clicked()) {
            list = list == 0 ? 2 : list - 1;
            switched = true;
        } else if (pressed(kActionPageRight) || tabRect.clicked() || pageRightRect.clicked()) {
            list = list == 2 ? 0 : list + 1;
            switched = true;
        }
        if (switched) {
            playMenuSe(kSeSwitch);
            inputDelay = 6;
            setList(list);
        }
    }
    const u32 events = getMouseState().events;
    if (pressed(kActionCancel) || (events & mouseevent::kSecondaryPressed) || backRect.clicked()) {
        if (fixedList >= 0) {
            viewOnly = 0;
            playMenuSe(menuse::kCancel);
            if (g_menuMgr)
                g_menuMgr->result = 1;
        } else {
            playMenuSe(kSeBrowseBack);
            pendingState = kClosing;
        }
        return;
    }
    if (!(pressed(kActionDecide) || gridRect.clicked()) || fixedList < 0 || viewOnly)
        return;
    // An empty list has no item under the cursor: the pick is refused.
    const i32 item = cursorItem();
    if (item >= 0 && recordOf(item) && gotFlag(item)) {
        playMenuSe(menuse::kDecide);
        if (g_menuMgr) {
            g_menuMgr->pageResult = item;
            g_menuMgr->result = 1;
        }
    } else {
        playMenuSe(menuse::kRefused);
    }
}

void CItemListMenu::drawIcon(i32 item, f32 x, f32 y, f32 size, f32 depth) const
{
    const ItemRecord* rec = recordOf(item);
    if (!rec || rec->iconCell() < 0 || !g_screenView)
        return;
    // Icons need the got flag and, apart from consumables and items 3105 and 3106, a count above
    // 0. Unrevealed items are drawn with cell 0 of sheet 0.
    const bool revealed = gotFlag(item) &&
        (rec->attribute() == ItemRecord::kConsume || item == 3105 || item == 3106 || countOf(item) > 0);
    const i32 i = rec->iconCell();
    i32 sheet = 0, cell = 0;
    if (revealed) {
        // Each sheet is 8 by 8 cells of 128 units: icon cell 77 is cell 13 of sheet 1, at column
        // 5, row 1, so its corner is 640, 128.
        sheet = i >= 64 ? 1 : 0;
        cell = i >= 64 ? i - 64 : i;
    }
    g_screenView->drawSpriteQuad(x, y, depth, size, size, iconSheets[sheet], static_cast<f32>((cell % 8) * 128),
        static_cast<f32>((cell / 8) * 128), 128.0f, 128.0f, menuanim::kOpaqueWhite, 1);
}

void CItemListMenu::drawGrid() const
{
    for (i32 r = 0; r < kRows; ++r)
        for (i32 c = 0; c < kColumns; ++c) {
            const i32 item = itemAt(page, r, c);
            if (item > 0)
                drawIcon(item, smallIconPos.x + 64.0f * static_cast<f32>(c), smallIconPos.y + 64.0f * static_cast<f32>(r),
                    64.0f, 0.35f);
        }
    const i32 item = cursorItem();
    if (item > 0)
        drawIcon(item, bigIconPos.x, bigIconPos.y, 128.0f, 0.2f);
}

void CItemListMenu::draw()
{
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::draw(a, drawContext);
    // page already holds the new value while the turn is still pending, so the grid is left out
    // from that moment; otherwise the new icons would show before the turn.
    if (state == kChoosing && pendingState != kTurning)
        drawGrid();
    if (!g_screenView)
        return;
    const bool keyboard = getInputConfig().keyboardMode != 0;
    const u32 pageColour = fixedList < 0 ? menuanim::kOpaqueWhite : menuanim::kGrey;
    g_screenView->drawActionIcon(kActionPageLeft, keyboard, 135.0f, 487.0f, 0.1f, pageColour);
    g_screenView->drawActionIcon(kActionPageRight, keyboard, 165.0f, 487.0f, 0.1f, pageColour);
    g_screenView->drawActionIcon(kActionCancel, keyboard, 780.0f, 487.0f, 0.1f, menuanim::kOpaqueWhite);
}
