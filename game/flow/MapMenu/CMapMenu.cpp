/*
 * Shows a map picture with selectable markers and reports the chosen point through the menu
 * manager. init sets the region, filters the current map's points, takes the textures and centres
 * the view; the order matters, because the filter depends on the region and getPointMapPos on the
 * full map texture. That method turns a point number into picture coordinates for the view, the
 * markers and the pointer test alike. While moveFrames is above 0, updateChoose slides the view
 * from previousPoint to selectedPoint and reads no input; otherwise it acts on one kind of input
 * per update.
 */
#include "flow/MapMenu/CMapMenu.h"

#include "Pixie/PixieInstance.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Menu/MenuTexture.h"
#include "flow/Menu/MenuWindows.h"
#include "flow/Menu/MinimapCells.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Screen/CScreenView.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/Minimap.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr i32 kFrame = 0, kOverlay = 1, kCursor = 3;
constexpr i32 kWholeMapFlag = 23272;
constexpr f32 kPi = std::numbers::pi_v<f32>;

bool english() { return g_language == 0; }

bool flagSet(i32 n) { return n <= 44999 && g_gameData && g_gameData->flags && g_gameData->flags->get(n) != 0; }

i32 mapId() { return g_mapMgr ? g_mapMgr->mapId : -1; }

std::shared_ptr<CMap> currentMap() { return g_scriptMgr ? g_scriptMgr->getCurrentMap().lock() : nullptr; }

i32 clampX(i32 v) { return std::clamp(v, -1085, 0); }
i32 clampYLow(i32 v) { return std::max(v, -1465); }

} // namespace

CMapMenu::CMapMenu(i32 initial) : initialPoint(initial)
{
    drawContext = nullptr;
    if (g_menuMgr)
        g_menuMgr->mapMenuRequest = -1;
    init();
}

CMapMenu::~CMapMenu() { menutexture::giveBack(fullMapTexture), menutexture::giveBack(blankMapTexture); }

void CMapMenu::init()
{
    menuwindows::clear();
    pendingState = -1;
    state = 0;
    moveFrames = 0;
    region = mapId() == 1006 ? 1006 : 1000;
    const MinimapArea area = minimapArea(region == 1006);
    regionLeft = area.left;
    regionTop = area.top;
    regionWidth = area.width;
    regionHeight = area.height;
    selectedPoint = initialPoint;
    previousPoint = -1;
    collectPoints();
    const std::string base = region == 1006 ? "ui_minimap_old_" : "ui_minimap_";
    const std::string suffix = english() ? "_en" : "";
    fullMapTexture = menutexture::take(base + "1" + suffix);
    blankMapTexture = menutexture::take(base + "2" + suffix);
    m_file.take(6010);
    for (RefPtr<PixieInstance>& a : anims)
        a = m_file.createInstance("6010");
    // Without a statue to centre on the picture's corner sits at the screen's.
    viewX = viewY = 0;
    if (selectedPoint >= 0) {
        const Pos p = getPointMapPos(selectedPoint);
        // The view is the picture's offset on screen: a point at 700, 500 gives -220, -228, which
        // puts it at 480, 272.
        viewX = -static_cast<i32>(p.x - 480.0f);
        viewY = -static_cast<i32>(p.y - 272.0f);
    }
    // enterState hides all the instances, so the markers are placed after it.
    enterState();
    placeMarkers();
    backRect = {520, 487, 610, 517};
}

void CMapMenu::term()
{
    for (RefPtr<PixieInstance>& a : anims)
        a.reset();
    m_file.release();
    menutexture::giveBack(fullMapTexture);
    menutexture::giveBack(blankMapTexture);
}

void CMapMenu::collectPoints()
{
    points.clear();
    i32 first = -1;
    const std::shared_ptr<CMap> map = currentMap();
    if (map) {
        for (const MapJizoPoint& p : map->jizoPoints) {
            const i32 n = static_cast<i32>(p.id);
            // Only the region's 24 marker slots exist.
            const i32 slot = markerSlot(n);
            if (n < 0 || slot < kFirstMarker || slot >= kAnims)
                continue;
            if (region == 1000 && n == 0 && flagSet(16000) && !flagSet(17500))
                continue;
            if (region == 1006 && n == 101 && flagSet(16000) && !flagSet(18900))
                continue;
            if (!flagSet(24100 + n) || !isInMinimapArea(p.x, p.y))
                continue;
            points[n] = p;
            if (first < 0)
                first = n;
        }
    }
    // If the point asked for did not pass the filter, the first one that did is selected, and
    // initialPoint becomes -1 so that updateChoose does not refuse it as the starting point. With
    // no points at all both are -1, and Decide is refused.
    if (!points.count(selectedPoint)) {
        initialPoint = -1;
        selectedPoint = first;
    }
}

CMapMenu::Pos CMapMenu::getPointMapPos(i32 index) const
{
    const MapJizoPoint* p = nullptr;
    auto it = points.find(index);
    if (it != points.end())
        p = &it->second;
    const std::shared_ptr<CMap> map = currentMap();
    // Points the filter dropped can still be located from the map itself; p then points into the
    // map, which the shared pointer held here keeps alive. An unknown number gives 0, 0.
    if (!p && map)
        for (const MapJizoPoint& q : map->jizoPoints)
            if (static_cast<i32>(q.id) == index) {
                p = &q;
                break;
            }
    if (!p)
        return {};
    const f32 tw = fullMapTexture ? static_cast<f32>(fullMapTexture->width) : 0.0f;
    const f32 th = fullMapTexture ? static_cast<f32>(fullMapTexture->height) : 0.0f;
    // A border of a sixteenth of the picture lies outside the region on each side: at a width of
    // 1600 mx is 100, and a point halfway across the region lands at 0.5 * 1400 + 100 = 800.
    const f32 mx = std::trunc(tw * 0.0625f), my = std::trunc(th * 0.0625f);
    return {std::trunc((p->x - regionLeft) / regionWidth * (tw - 2 * mx) + mx),
        std::trunc((p->y - regionTop) / regionHeight * (th - 2 * my) + my)};
}

// viewX and viewY keep the exact centring position; the limits for region 1000 are applied when
// drawing, so an x of -1200 is stored but drawn as -1085.
i32 CMapMenu::drawnViewX() const { return region == 1000 ? clampX(viewX) : viewX; }
i32 CMapMenu::drawnViewY() const { return region == 1000 ? clampYLow(viewY) : viewY; }

void CMapMenu::enterState()
{
    for (const RefPtr<PixieInstance>& a : anims) {
        menuanim::setShown(a, false);
        menuanim::setColour(a, menuanim::kOpaqueWhite);
    }
    const f32 cx = menuanim::kCentreX, cy = menuanim::kCentreY;
    menuanim::show(anims[kFrame], english() ? 3021 : 3020, cx, cy, 0.1f);
    menuanim::show(anims[kOverlay], 1103, cx, cy, 0.2f);
    menuanim::setAnimation(anims[kCursor], 3030);
    menuanim::place(anims[kCursor], cx, cy, 0.7f);
    if (anims[kCursor])
        anims[kCursor]->rotation = kPi / 2;
}

void CMapMenu::placeMarkers()
{
    for (const auto& [n, p] : points) {
        const Pos pos = getPointMapPos(n);
        const RefPtr<PixieInstance>& marker = anims[markerSlot(n)];
        // previousPoint differs from -1 while the view is sliding, so the selected marker gets its
        // own animation number once it has arrived.
        const i32 number = n == selectedPoint && previousPoint == -1 ? 3000 : 3010;
        // This runs on each step of a slide, so show is called just for a new number or a disabled
        // marker, and a running animation is left alone.
        if (menuanim::animationNumber(marker) != number || !marker->enabled)
            menuanim::show(marker, number, 0, 0, 0.9f);
        const f32 x = static_cast<f32>(drawnViewX()) + pos.x;
        const f32 y = static_cast<f32>(drawnViewY()) + pos.y + (region == 1006 ? 30.0f : 0.0f);
        menuanim::place(marker, x, y, 0.9f);
    }
}

void CMapMenu::update()
{
    if (pendingState != -1) {
        state = pendingState;
        pendingState = -1;
        moveFrames = 0;
        enterState();
    }
    if (state == 0)
        updateChoose();
}

// Ranks the points within 60 degrees of the direction: a near one within 22.5 degrees beats a near
// one at a wider angle, which beats a far one, and the shortest distance decides within a rank. A
// near point at 10 degrees and distance 300 thus wins over one at 40 degrees and distance 100.
// Returns -1 when nothing fits.
i32 CMapMenu::selectInDirection(f32 dx, f32 dy) const
{
    const f32 length = std::sqrt(dx * dx + dy * dy);
    const f32 ux = length > 0 ? dx / length : 0.0f, uy = length > 0 ? dy / length : 0.0f;
    f32 limit = 60.0f;
    i32 best = -1;
    f32 bestDistance = 0;
    bool haveNear = false, haveNarrow = false;
    const Pos from = getPointMapPos(selectedPoint);
    for (const auto& [q, point] : points) {
        if (q == selectedPoint)
            continue;
        const Pos to = getPointMapPos(q);
        const f32 vx = to.x - from.x, vy = to.y - from.y;
        const f32 d = std::sqrt(vx * vx + vy * vy);
        f32 a = 90.0f;
        if (d > 0 && length > 0)
            // Rounding can put the cosine a hair outside -1..1, where acos has no value.
            a = std::acos(std::clamp((vx * ux + vy * uy) / d, -1.0f, 1.0f)) * 180.0f / kPi;
        if (a > limit)
            continue;
        const bool isNear = std::fabs(vx) < 480 && std::fabs(vy) < 336;
        bool promoted = false;
        if (isNear) {
            if (!haveNear)
                haveNear = promoted = true;
            if (!haveNarrow && a <= 22.5f) {
                haveNarrow = promoted = true;
                limit = 22.5f;
            }
        }
        // The first point of a better rank replaces the best whatever its distance; after that,
        // distance counts among points of the rank reached, since far points fail the isNear test
        // and wide ones the lowered limit.
        if (promoted || ((best < 0 || d < bestDistance) && isNear == haveNear)) {
            best = q;
            bestDistance = d;
        }
    }
    return best;
}

void CMapMenu::moveTo(i32 index)
{
    playMenuSe(menuse::kCursor);
    previousPoint = selectedPoint;
    selectedPoint = index;
    moveFrames = kMoveFrames;
}

void CMapMenu::confirm(i32 index)
{
    playMenuSe(menuse::kDecide);
    if (g_menuMgr) {
        g_menuMgr->pageResult = index;
        g_menuMgr->result = 1;
    }
}

void CMapMenu::updateChoose()
{
    if (moveFrames > 0) {
        --moveFrames;
        // n is the share of steps left, so the slide starts fast and slows down: with half the
        // steps left t is 0.75, and at the last one n is 0 and t is exactly 1.
        const f32 n = static_cast<f32>(moveFrames) / kMoveFrames;
        const f32 t = 1.0f - n * n;
        const Pos a = getPointMapPos(previousPoint), b = getPointMapPos(selectedPoint);
        const Pos c{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
        viewX = -static_cast<i32>(c.x - 480.0f);
        viewY = -static_cast<i32>(c.y - 272.0f);
        menuanim::setShown(anims[kCursor], true);
        menuanim::place(anims[kCursor], static_cast<f32>(drawnViewX()) + c.x, static_cast<f32>(drawnViewY()) + c.y - 32.0f,
            0.7f);
        // Cleared before placeMarkers so that the selected marker changes to animation 3000 on
        // this last step.
        if (moveFrames == 0)
            previousPoint = -1;
        placeMarkers();
        return;
    }
    menuanim::setShown(anims[kCursor], false);
    const CInputConfig& input = getInputConfig();
    const CMouseState& mouse = getMouseState();
    i32 dx = 0, dy = 0;
    if (input.isActionDown(kActionLeft))
        dx -= 1;
    if (input.isActionDown(kActionUp))
        dy -= 1;
    if (input.isActionDown(kActionRight))
        dx += 1;
    if (input.isActionDown(kActionDown))
        dy += 1;
    // Opposite directions cancel out, and two neighbouring ones give a diagonal. A direction
    // without a target still uses up the update.
    if (dx != 0 || dy != 0) {
        const i32 r = selectInDirection(static_cast<f32>(dx), static_cast<f32>(dy));
        if (r >= 0)
            moveTo(r);
        return;
    }
    if (input.isActionDown(kActionDecide)) {
        if (selectedPoint == initialPoint)
            playMenuSe(menuse::kRefused);
        else
            confirm(selectedPoint);
        return;
    }
    if (input.isActionDown(kActionCancel) || (mouse.events & mouseevent::kSecondaryPressed) || backRect.clicked()) {
        playMenuSe(menuse::kCancel);
        if (g_menuMgr) {
            g_menuMgr->pageResult = -1;
            g_menuMgr->result = 1;
        }
        return;
    }
    const bool wheelUp = (mouse.events & mouseevent::kWheelUp) != 0;
    const bool wheelDown = (mouse.events & mouseevent::kWheelDown) != 0;
    if ((wheelUp || wheelDown) && points.count(selectedPoint)) {
        const f32 y0 = getPointMapPos(selectedPoint).y;
        i32 found = -1;
        f32 foundY = 0;
        // The wheel goes to the next point by height: from y 300 with others at 100, 220 and 400,
        // up picks 220 and down 400. Points at the same height are passed over, and up wins if
        // both events are set.
        for (const auto& [q, point] : points) {
            if (q == selectedPoint)
                continue;
            const f32 y = getPointMapPos(q).y;
            if (wheelUp && y < y0 && (found < 0 || y > foundY))
                found = q, foundY = y;
            if (wheelDown && !wheelUp && y > y0 && (found < 0 || y < foundY))
                found = q, foundY = y;
        }
        if (found >= 0)
            moveTo(found);
        return;
    }
    const bool click = (mouse.events & mouseevent::kPrimaryPressed) != 0;
    // A resting pointer is ignored, so it does not pull the selection back after a move by keys.
    if (!mouse.moved && !click)
        return;
    const i32 vx = std::clamp(viewX, -1085, 0), vy = std::clamp(viewY, -1465, 0);
    i32 hit = -1;
    for (const auto& [q, point] : points) {
        const Pos p = getPointMapPos(q);
        const f32 ex = static_cast<f32>(vx) + p.x - static_cast<f32>(mouse.x);
        const f32 ey = static_cast<f32>(vy) + p.y - static_cast<f32>(mouse.y);
        if (std::sqrt(ex * ex + ey * ey) < 32.0f) {
            hit = q;
            break;
        }
    }
    if (click && hit < 0) {
        const i32 r = selectInDirection(std::trunc(static_cast<f32>(mouse.x) - 480.0f),
            std::trunc(static_cast<f32>(mouse.y) - 272.0f));
        if (r >= 0)
            moveTo(r);
    } else if (click && hit == selectedPoint) {
        // A first click on another marker, or merely hovering over it, moves there; the click that
        // confirms has to hit the marker already selected.
        confirm(selectedPoint);
    } else if (hit >= 0 && hit != selectedPoint) {
        moveTo(hit);
    }
}

void CMapMenu::drawMap() const
{
    if (!g_screenView || !fullMapTexture)
        return;
    const i32 id = mapId();
    const f32 scale = id == 1000 ? 1.0f : 1.02f;
    const f32 shift = id == 1006 ? 80.0f : 0.0f;
    const f32 vx = static_cast<f32>(drawnViewX()), vy = static_cast<f32>(drawnViewY());
    const i32 tw = static_cast<i32>(fullMapTexture->width), th = static_cast<i32>(fullMapTexture->height);
    // With this flag set the full picture is one quad. Otherwise the blank picture is drawn and
    // drawMinimapCells is handed the full picture for the cells.
    if (flagSet(kWholeMapFlag)) {
        g_screenView->drawSpriteQuad(vx, vy + shift, 0.999f, static_cast<f32>(tw) * scale, static_cast<f32>(th) * scale,
            fullMapTexture->texture, 0, 0, static_cast<f32>(tw), static_cast<f32>(th), menuanim::kOpaqueWhite, 1);
        return;
    }
    if (blankMapTexture)
        g_screenView->drawSpriteQuad(vx, vy + shift, 0.999f, static_cast<f32>(blankMapTexture->width),
            static_cast<f32>(blankMapTexture->height), blankMapTexture->texture, 0, 0,
            static_cast<f32>(blankMapTexture->width), static_cast<f32>(blankMapTexture->height), menuanim::kOpaqueWhite,
            1);
    drawMinimapCells(*fullMapTexture, vx, vy, shift);
}

void CMapMenu::draw()
{
    for (const RefPtr<PixieInstance>& a : anims)
        menuanim::draw(a, drawContext);
    // The map quads use depth 0.999, beyond the 0.1 to 0.9 given to the animations drawn before
    // them.
    drawMap();
    if (g_screenView)
        g_screenView->drawActionIcon(kActionCancel, getInputConfig().keyboardMode != 0, english() ? 518.0f : 522.0f,
            487.0f, 0.1f, menuanim::kOpaqueWhite);
}
