/*
 * Runs the pause menu as a state machine over animated pictures, minimap textures and inner
 * screens. A page change is a request in nextState; the next update() carries it out through
 * changeState(), which ends the old page's windows and inner screen, starts the new page and then
 * redoes poses and mouse areas from state. init() poses the opening state to learn where the hint
 * goes, and that pose itself requests the top page. The player's cell and the minimap's size give
 * the scroll offset, on which the marker's place also builds.
 */
#include "flow/Pause/CPauseMenu.h"

#include "Core/File/CFileHandle.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieNameKey.h"
#include "flow/Diary/CDiaryMenu.h"
#include "flow/ItemList/CItemListMenu.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuTexture.h"
#include "flow/Menu/MenuWindows.h"
#include "flow/Menu/MinimapCells.h"
#include "flow/Options/COptionMenu.h"
#include "flow/Pause/PauseShared.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/Minimap.h"

#include <cmath>
#include <iterator>
#include <string>

using namespace pausemenu;

namespace {

constexpr i32 kHintFont = 1;
constexpr f32 kHintScale = 0.8f;

// The hint of the first progress flag not yet set, walked in story order.
constexpr struct {
    i32 flag;
    u32 text;
} kHints[] = {{10390, 90001}, {10431, 90002}, {10450, 90003}, {11061, 90004}, {11210, 90005}, {12062, 90006},
    {12110, 90007}, {13010, 90008}, {13110, 90009}, {13111, 90010}, {13133, 90011}, {14010, 90012}, {14020, 90013},
    {14040, 90013}, {15010, 90015}, {15060, 90016}, {15122, 90017}, {16010, 90018}, {16051, 90019},
    {16071, 90020}, {17010, 90021}, {18010, 90022}, {18050, 90023}, {18690, 90024}, {19100, 90028}};
constexpr i32 kEndingFlag = 18800;
constexpr u32 kEndingHint = 90028;

// The town areas show their fixed point on the town minimap.
constexpr struct {
    i32 area;
    f32 x, y;
} kTownPoints[] = {{1001, 52150, 26309}, {1002, 52959, 41504}, {1003, 47743, 18945}, {1004, 63439, 25493},
    {1005, 58175, 21279}, {1007, 52350, 6365}};

// Mouse areas by language (Japanese, English) and protagonist (1, 2):
// only x differs between them; the rows keep their y ranges.
struct AreaX {
    i32 left, right;
};
// Indexed by area minus kAreaClose, then language, then protagonist, so the lines must keep the
// order of the Area enum. Close in English for the second protagonist is {780, 856}.
constexpr AreaX kAreaX[CPauseMenu::kAreas - CPauseMenu::kAreaClose][2][2] = {
    {{{842, 926}, {857, 940}}, {{838, 916}, {780, 856}}}, // close
    {{{420, 494}, {420, 494}}, {{420, 512}, {420, 512}}}, // decide
    {{{780, 868}, {780, 868}}, {{780, 860}, {780, 860}}}, // back
    {{{460, 620}, {499, 657}}, {{497, 623}, {497, 623}}}, // menu
    {{{644, 827}, {667, 847}}, {{686, 755}, {657, 724}}}, // quit
    {{{395, 440}, {395, 440}}, {{398, 433}, {398, 433}}}, // yes
    {{{510, 577}, {510, 577}}, {{528, 558}, {528, 558}}}, // no
};

CMessageWindowMgr* windows() { return menuwindows::get(); }

} // namespace

// The ending flag is tested first and overrides gaps in the table. Otherwise the first unset flag
// decides: with 10390 set and 10431 not, the hint is 90002. When all the table's flags are set but
// the ending flag is not, the last text is used.
u32 pauseHintText()
{
    if (flagSet(kEndingFlag))
        return kEndingHint;
    for (const auto& h : kHints)
        if (!flagSet(h.flag))
            return h.text;
    return kHints[std::size(kHints) - 1].text;
}

CPauseMenu::CPauseMenu()
{
    drawContext = nullptr;
    // A virtual call from a constructor reaches this class's own version, here and for term() in
    // the destructor.
    init();
}

CPauseMenu::~CPauseMenu() { term(); }

i32 CPauseMenu::margin() const { return areaId() == kOldTownArea ? 80 : 0; }

void CPauseMenu::init()
{
    if (CMessageWindowMgr* w = windows()) {
        w->clear();
        // Replaces the last digit of the frame's animation number with 3 and keeps the rest: 127
        // becomes 123.
        if (w->frame)
            w->frame->setAnimation(w->frame->currentAnimation() / 10 * 10 + 3);
    }
    itemList = nullptr;
    diary = nullptr;
    optionMenu = nullptr;
    // Has to be cleared before applyAnimations() below, which in the opening state requests the
    // top page through it.
    nextState = -1;
    state = PAUSE_MENU_STATE_OPEN;
    cursor = 0;
    scrollVX = scrollVY = 0;
    dragPrevX = dragPrevY = -1;
    quitAsked = 0;
    quitCursor = 1;
    menuClosing = false;
    const MinimapArea area = minimapArea(areaId() == kOldTownArea);
    worldOriginX = area.left;
    worldOriginY = area.top;
    worldWidth = area.width;
    worldHeight = area.height;
    // Comes before takePlayer(), which measures the minimap texture to centre the map.
    findTextures();
    takePlayer();
    playerGroup = g_charMgr ? g_charMgr->playerGroup : 2;

    m_file.take(kAnimFile);
    const std::string group = std::to_string(playerGroup);
    // The names are the group number with and without "_en", such as "2" and "2_en"; they select
    // the protagonist's version of the parts listed below.
    const u64 variant = makeNameKey(group.c_str()), variantEn = makeNameKey((group + "_en").c_str());
    for (RefPtr<PixieInstance>& a : anims) {
        a = m_file.createInstance(kObject);
        if (!a)
            continue;
        for (const char* part : {"gohome2", "menu0", "menu1", "menu2", "talis3", "talis4", "warp0", "warp1", "marker"})
            a->variantChoices[makeNameKey(part)] = variant;
        for (const char* part : {"menu1_en", "menu2_en", "marker_e"})
            a->variantChoices[makeNameKey(part)] = variantEn;
        // Requested after the choices are filled in, so that the request can go by them.
        a->requestVariantTextures(0);
    }
    // Poses the opening state and thereby fills hintX and hintY, which showHint() needs next. It
    // also relies on playerGroup and the instances set above.
    applyAnimations();
    showHint();
    itemEnabled[0] = 1;
    itemEnabled[1] = flagSet(kDiaryFlag) ? 1 : 0;
    itemEnabled[2] = 1;
    setAreas();
}

void CPauseMenu::takePlayer()
{
    // Without a main player the marker stays hidden and the centring is
    // that of a player outside the grid.
    hasPlayer = false;
    playerX = playerY = 0;
    // Locking yields a shared pointer that keeps the character alive while its position is read.
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    if (player) {
        hasPlayer = true;
        playerX = player->x;
        playerY = player->y;
        // In a listed town area the fixed point replaces the real position, so both the centring
        // and the marker use it.
        for (const auto& t : kTownPoints)
            if (t.area == areaId()) {
                playerX = t.x;
                playerY = t.y;
            }
    }
    playerCellX = hasPlayer ? getMinimapCellX(playerX) : -1;
    playerCellY = hasPlayer ? getMinimapCellY(playerY) : -1;
    const i32 tw = minimapTexture ? static_cast<i32>(minimapTexture->width) : 0;
    const i32 th = minimapTexture ? static_cast<i32>(minimapTexture->height) : 0;
    const bool bordered = areaId() == kOldTownArea;
    // The old town picture has a border of one sixteenth of its size on each side, which holds no
    // cells: 64 pixels at a width of 1024.
    const i32 bx = bordered ? static_cast<i32>(static_cast<f32>(tw) / 16.0f) : 0;
    const i32 by = bordered ? static_cast<i32>(static_cast<f32>(th) / 16.0f) : 0;
    const i32 cx = (tw - 2 * bx) / gridColumns, cy = (th - 2 * by) / gridRows;
    // Puts the middle of the player's cell at the screen centre, 480, 272. For a borderless
    // picture 1024 wide with 64 columns a cell is 16 wide; cell 10 gives 480 - 160 - 8 = 312, so
    // that cell covers 472 to 488. Without a texture the sizes are 0 and the offset is just the
    // centre.
    mapOffsetX = 480 - playerCellX * cx - cx / 2 - bx;
    mapOffsetY = 272 - playerCellY * cy - cy / 2 - by;
}

void CPauseMenu::findTextures()
{
    // The textures are also reloaded after the options page, so those still held are given back
    // before the pointers are overwritten.
    forgetTextures();
    const std::string suffix = english() ? "_en" : "";
    const std::string base = areaId() == kOldTownArea ? "ui_minimap_old_" : "ui_minimap_";
    minimapTexture = menutexture::take(base + "1" + suffix);
    minimapBackTexture = menutexture::take(base + "2" + suffix);
    backgroundTexture = menutexture::take("ui_rinBG" + suffix);
}

void CPauseMenu::forgetTextures()
{
    menutexture::giveBack(minimapTexture);
    menutexture::giveBack(minimapBackTexture);
    menutexture::giveBack(backgroundTexture);
}

void CPauseMenu::term()
{
    // The instances are dropped before the file they were created from is released.
    for (RefPtr<PixieInstance>& a : anims)
        a.reset();
    m_file.release();
    endInnerScreens();
    forgetTextures();
    menuwindows::clear();
}

void CPauseMenu::endInnerScreens()
{
    endInner(itemList);
    endInner(diary);
    endInner(optionMenu);
}

void CPauseMenu::setAreas()
{
    const i32 e = english() ? 1 : 0, p = playerGroup == 1 ? 0 : 1;
    // The rows repeat every 105 pixels, the same step applyAnimations() uses for the pictures:
    // item 1 gets {45, 157, 365, 242}.
    for (i32 i = 0; i < kItems; ++i)
        rects[kAreaItem0 + i] = {45, 52 + 105 * i, 365, 137 + 105 * i};
    for (i32 a = kAreaClose; a < kAreas; ++a) {
        const AreaX& x = kAreaX[a - kAreaClose][e][p];
        // Yes and No lie in the middle of the screen with the quit question; the other areas share
        // the band from 487 to 517 at the bottom.
        const bool question = a == kAreaYes || a == kAreaNo;
        rects[a] = {x.left, question ? 292 : 487, x.right, question ? 317 : 517};
    }
}

// The place comes from the "Hint" locator read in the opening state. changeState() clears the
// windows, so a page that shows the hint has to create it again.
void CPauseMenu::showHint() const
{
    CMessageWindowMgr* w = windows();
    if (!w)
        return;
    const i32 window =
        w->createTextWindowFromTable(kHintFont, 0.0f, kHintScale, kHintScale, 0, 0, 0, pauseHintText(), hintX, hintY);
    w->setWindowColours(window, 0, 0, 0, 255);
    w->setWindowPosition(window, 0.0f, 8.0f);
}

// An item's English pictures follow 4 after its Japanese ones; the caller adds 1 for the selected
// item.
i32 CPauseMenu::itemAnimation(i32 item) const { return kItemBases[item] + 4 * (english() ? 1 : 0); }

// The number normally follows from the talisman: 0 gives 1300 and 8 gives 1380. In English,
// talismans 1 and 8 have pictures of their own outside that rule.
i32 CPauseMenu::talismanAnimation() const
{
    const i32 t = g_charMgr ? g_charMgr->equipTalisman : 0;
    if (english() && t == 1)
        return 1313;
    if (english() && t == 8)
        return 1410;
    return 10 * (t + 130);
}

void CPauseMenu::changeState()
{
    menuwindows::clear();
    // The old inner screen is ended before another is created, so at most one exists at a time and
    // its pointer is not overwritten while in use.
    endInnerScreens();
    if (g_menuMgr)
        g_menuMgr->pauseClosesMenu = nextState == PAUSE_MENU_STATE_OPTIONS ? 0 : 1;
    switch (nextState) {
    case PAUSE_MENU_STATE_ITEMS:
        itemList = new CItemListMenu(-1);
        itemList->drawContext = drawContext;
        break;
    case PAUSE_MENU_STATE_DIARY:
        diary = new CDiaryMenu(-1);
        diary->drawContext = drawContext;
        break;
    case PAUSE_MENU_STATE_OPTIONS:
        optionMenu = new COptionMenu(0);
        optionMenu->drawContext = drawContext;
        break;
    case PAUSE_MENU_STATE_TOP: showHint(); break;
    // state still names the page being left, because it is overwritten only after the switch; the
    // test for the options page depends on that.
    case PAUSE_MENU_STATE_MENU:
        showHint();
        // The options may have changed the language.
        if (state == PAUSE_MENU_STATE_OPTIONS)
            findTextures();
        break;
    default: break;
    }
    state = nextState;
    nextState = -1;
    menuClosing = false;
    // Both work from the new state and the current language, so they must follow the assignment
    // and any change made in the options.
    applyAnimations();
    setAreas();
}

void CPauseMenu::applyAnimations()
{
    using namespace menuanim;
    // Everything is hidden first, so a page names just what it shows and nothing remains from the
    // previous one.
    for (const RefPtr<PixieInstance>& a : anims) {
        setShown(a, false);
        setColour(a, kOpaqueWhite);
    }
    const i32 e = english() ? 1 : 0;
    auto keep = [&](i32 entry, i32 number, f32 depth) {
        setShown(anims[entry], true);
        setAnimation(anims[entry], number, true);
        place(anims[entry], kCentreX, kCentreY, depth);
    };
    switch (state) {
    case PAUSE_MENU_STATE_OPEN:
        poseAnim(anims[2], 1001, kCentreX, kCentreY);
        if (anims[2]) {
            // If the locator is absent, hintX and hintY keep their former values.
            auto it = anims[2]->locators.find(makeNameKey("Hint"));
            if (it != anims[2]->locators.end()) {
                hintX = it->second.x;
                hintY = it->second.y;
            }
        }
        // The opening state lasts only until the next update(), which moves on to the top page
        // before it runs any page code.
        nextState = PAUSE_MENU_STATE_TOP;
        break;
    case PAUSE_MENU_STATE_TOP:
    case PAUSE_MENU_STATE_MENU:
        keep(1, 1103, 0.2f);
        keep(2, 1001, 0.1f);
        break;
    case PAUSE_MENU_STATE_ITEMS:
    case PAUSE_MENU_STATE_DIARY:
        keep(1, 1103, 0.995f);
        keep(2, 1001, 0.993f);
        break;
    // The options page ends up here and is also left out of withMap, so all instances stay hidden
    // while it runs.
    default: break;
    }
    const bool withMap = state == PAUSE_MENU_STATE_TOP || state == PAUSE_MENU_STATE_MENU ||
                         state == PAUSE_MENU_STATE_ITEMS || state == PAUSE_MENU_STATE_DIARY;
    // The marker belongs to the minimap, which the first protagonist does not have, and needs both
    // a player and a texture to be placed.
    if (withMap && playerGroup != 1 && hasPlayer && minimapTexture) {
        setShown(anims[3], true);
        setAnimation(anims[3], 1200 + e, true);
        placeMarker();
    }
    // English adds 100 and the first protagonist 2, so that combination gives 603. Instance 5 is
    // shared: here it shows this picture, on the menu page the first item.
    if (state == PAUSE_MENU_STATE_TOP)
        show(anims[5], 501 + 100 * e + (playerGroup == 1 ? 2 : 0), kCentreX, kCentreY, 0.1f);
    if (state == PAUSE_MENU_STATE_MENU) {
        for (i32 i = 0; i < kItems; ++i)
            if (itemEnabled[i])
                show(anims[5 + i], itemAnimation(i) + (i == cursor ? 1 : 0), kCentreX, 272.0f + 105.0f * i, 0.05f);
        if (playerGroup != 1)
            show(anims[8], talismanAnimation(), kCentreX, kCentreY, 0.01f);
        show(anims[9], 502 + 100 * e, kCentreX, kCentreY, 0.1f);
    }
}

// Scales the player's position within the area to the picture without its borders, then adds the
// border and the scroll offset. With a picture 1024 wide the border is 64 and the inside 896; a
// player halfway across lands at 448 + 64 = 512, the picture's middle. The result is cut to whole
// pixels.
void CPauseMenu::placeMarker()
{
    if (!minimapTexture)
        return;
    const f32 tw = static_cast<f32>(minimapTexture->width), th = static_cast<f32>(minimapTexture->height);
    const f32 b = std::trunc(tw / 16.0f), bh = std::trunc(th / 16.0f);
    const f32 fx = (playerX - worldOriginX) / worldWidth * (tw - 2 * b);
    const f32 fy = (playerY - worldOriginY) / worldHeight * (th - 2 * bh);
    const f32 x = std::trunc(static_cast<f32>(mapOffsetX) + fx + b);
    // The marker is never placed less than 128 pixels below the picture's top: a computed 100
    // becomes 128.
    const f32 y = bh + fy > 128.0f ? std::trunc(static_cast<f32>(mapOffsetY) + fy + bh)
                                   : static_cast<f32>(mapOffsetY + 128);
    menuanim::place(anims[3], x, y, 0.996f);
}

void CPauseMenu::update()
{
    // Handled before the page runs, so the new page is updated in this same call, while a page
    // requested during the call waits for the next one.
    if (nextState != -1)
        changeState();
    switch (state) {
    case PAUSE_MENU_STATE_TOP:
        // While the quit question is open it takes the input alone and the top page stands still.
        if (quitAsked)
            updateQuitQuestion();
        else
            updateTop();
        break;
    case PAUSE_MENU_STATE_MENU: updateMenu(); break;
    case PAUSE_MENU_STATE_ITEMS:
    case PAUSE_MENU_STATE_DIARY:
    case PAUSE_MENU_STATE_OPTIONS: updateInner(); break;
    default: break;
    }
}
