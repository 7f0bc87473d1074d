// The in-game scene's frame: by state the menu screen, the loading display
// or the play picture; in play the scene, monochrome and darkness passes
// composited onto the back buffer (or, while the player hides, only what
// hiding lets through), then the overlays, popups, fade and windows.
#include "flow/Game/CGameTask.h"

#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Graphics/Util/GraUtilDrawRect.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "flow/Boot/ScreenFrame.h"
#include "flow/Game/ItemWheelDraw.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/CMenuScreen.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Screen/LightConeParams.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

#include <initializer_list>

namespace {

constexpr u32 kDepthAlways = 7;
constexpr u32 kDepthLessEqual = 3;
constexpr u32 kSortByType = 2;
constexpr u32 kOpaqueBlack = 0xFF000000u;
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr f32 kW = 960.0f, kH = 544.0f;
// Indexed by hideFrames, which updateHiding moves one step a frame between 0 and 4, so a player
// going into hiding takes 0.15, 0.35 and 0.6 in turn. At 4 draw() turns to drawHiding, so
// drawNormal does not reach the last weight.
constexpr f32 kHidingWeights[5] = {0.0f, 0.15f, 0.35f, 0.6f, 1.0f};

struct ViewRect {
    f32 left, top, right, bottom;
};

// Darkness and monochrome passes: the screen projection without its depth range.
Mtx44 flatScreenProjection()
{
    Mtx44 m = screenframe::screenProjection();
    m.m[2][2] = 1.0f;
    m.m[3][2] = 0.0f;
    return m;
}

// The rectangle onto the device; the identity when either span is 0.
Mtx44 viewProjection(const ViewRect& r)
{
    Mtx44 m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = m.m[3][3] = 1.0f;
    const f32 w = r.right - r.left, h = r.top - r.bottom;
    if (w == 0.0f || h == 0.0f)
        return m;
    // Row-vector layout, with the translation in row 3. For the full screen x 0 becomes -1 and x
    // 960 becomes 1. The height is top minus bottom, -544, so y 0 lands at 1 and y 544 at -1: the
    // origin is the top left corner.
    m.m[0][0] = 2.0f / w;
    m.m[1][1] = 2.0f / h;
    m.m[3][0] = -(r.left + r.right) / w;
    m.m[3][1] = -(r.bottom + r.top) / h;
    return m;
}

f32 zoomOf(const CMap* map) { return map ? map->camera.zoom : 1.0f; }

// The span is the screen times (2 - z) around the same centre. A zoom of 0.5 gives -240, -136,
// 1200, 680, a larger area shown smaller; 1.5 gives 240, 136, 720, 408, shown at twice the size.
// At 2 the edges meet and the span is 0.
ViewRect zoomedRect(f32 z)
{
    const f32 mx = (kW - kW * z) * 0.5f, my = (kH - kH * z) * 0.5f;
    return {-mx, -my, kW + mx, kH + my};
}

CMessageWindowMgr* messageWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

// Sets targets, clip and viewport only; clear values, clear flags and beginPass are left to the
// caller. The pair is used untested, so callers check pair() for null first.
void bindPair(CDrawContext* ctx, CRenderTargetPair* p)
{
    ctx->setColorTarget(&p->colorTarget, 0);
    ctx->setDepthTarget(&p->depthTarget);
    ctx->setClipRect(0, 0, 960, 544);
    ctx->setViewport(0, 0, 960, 544);
}

TextureRef texture(i32 id) { return g_graResTable ? g_graResTable->getTexture(id) : TextureRef(); }

void drawInstance(PixieInstance* instance, CDrawContext* ctx)
{
    if (!instance)
        return;
    instance->drawContext = ctx;
    instance->draw(0);
}

// Each character of the kinds, in that order, that has an animation instance.
template <class Fn>
void forCharacters(std::initializer_list<CharacterType> types, Fn&& fn)
{
    if (!g_charMgr)
        return;
    for (CharacterType type : types)
        for (const auto& [id, c] : g_charMgr->characters[size_t(type)])
            if (c && c->pixie)
                fn(*c);
}

} // namespace

void CGameTask::drawSkipped()
{
    if (g_pixieMgr)
        g_pixieMgr->runBuild();
}

// The context and the screen view each keep a copy of the matrix. Both are written here so that
// they agree, and matricesDirty marks the context's copy as changed.
void CGameTask::setProjection(const Mtx44& m) const
{
    if (drawContext) {
        drawContext->viewMatrix = m;
        drawContext->matricesDirty = 1;
    }
    if (g_screenView)
        g_screenView->viewMatrix = m;
}

// The matrix follows the view only when `projection` is true, so a caller can combine the zoomed
// view with another matrix, as drawHiding does for the pulses. At a zoom of 0.5 the offsets become
// 0.25 and -0.25 and both scales two thirds (960 / 1440).
void CGameTask::setZoomedView(bool projection) const
{
    const f32 z = zoomOf(map.get());
    const ViewRect r = zoomedRect(z);
    if (CScreenView* v = g_screenView) {
        const f32 mx = -r.left, my = -r.top;
        v->rectX = r.left;
        v->rectY = r.top;
        v->rectWidth = r.right;
        v->rectHeight = r.bottom;
        // At a zoom of 2 a span is 0: the full view's offset and scale go
        // with the identity projection, where the literal scale divides by 0.
        const f32 spanX = 2.0f * mx + kW, spanY = 2.0f * my + kH;
        if (spanX == 0.0f || spanY == 0.0f) {
            v->offsetX = 0.0f;
            v->offsetY = -0.0f;
            v->scaleX = v->scaleY = 1.0f;
        } else {
            v->offsetX = mx / kW;
            v->offsetY = my / -kH;
            v->scaleX = kW / spanX;
            v->scaleY = kH / spanY;
        }
    }
    if (projection)
        setProjection(viewProjection(r));
}

// Puts back what setZoomedView changes. With `projection` false the matrix stays as it is, so one
// set just before the call survives; drawMonochrome and drawDarkness depend on that.
void CGameTask::setFullView(bool projection) const
{
    if (CScreenView* v = g_screenView) {
        v->rectX = v->rectY = 0.0f;
        v->rectWidth = kW;
        v->rectHeight = kH;
        v->offsetX = 0.0f;
        // Minus zero is what setZoomedView computes at a zoom of 1 (0 / -544), so both ways to the
        // plain view store the same value.
        v->offsetY = -0.0f;
        v->scaleX = v->scaleY = 1.0f;
    }
    if (projection)
        setProjection(viewProjection({0.0f, 0.0f, kW, kH}));
}

// Each call builds and executes one command list. drawHiding, drawNormal and drawPlayTail use the
// context without a test of their own and depend on the null check here.
void CGameTask::draw()
{
    CDrawContext* ctx = drawContext;
    if (!ctx)
        return;
    // A fresh command list, sorted by draw type.
    ctx->reset();
    ctx->sortType = kSortByType;
    ctx->setStencil(kDepthAlways, 0, 0, 0, 0, 0);
    if (g_pixieMgr)
        g_pixieMgr->runBuild();
    if (g_screenView)
        g_screenView->target = ctx;
    // Every state starts on the plain logical screen.
    setFullView(false);
    setProjection(screenframe::screenProjection());
    // What the state draws.
    switch (state) {
    case GAME_TASK_STATE_PLAY:
        // The count reaches 4 on the fourth frame in a hiding place and drops to 3 on the first
        // frame outside, which returns to the normal picture.
        if (hideFrames == 4)
            drawHiding();
        else
            drawNormal();
        break;
    case GAME_TASK_STATE_PAUSE_MENU:
    case GAME_TASK_STATE_ITEM_MENU:
    case GAME_TASK_STATE_RETURN_HOME:
    case GAME_TASK_STATE_DIARY_MENU:
    case GAME_TASK_STATE_MAP_MENU:
        screenframe::beginLetterboxPass(ctx);
        ctx->state.setDepthFunc(kDepthAlways);
        if (g_menuMgr && g_menuMgr->screen) {
            g_menuMgr->screen->drawContext = ctx;
            g_menuMgr->screen->draw();
        }
        if (g_screenView)
            g_screenView->drawFade();
        if (CMessageWindowMgr* windows = messageWindows()) {
            windows->frameContext = ctx;
            windows->draw();
        }
        break;
    default:
        ctx->state.setDepthFunc(kDepthLessEqual);
        ctx->setStencil(kDepthAlways, 0, 0, 0, 0, 0);
        screenframe::beginLetterboxPass(ctx);
        itemwheeldraw::drawWheelAndFirstGain();
        drawInstance(loadingAnim.get(), ctx);
        break;
    }
    // Ends the letterbox pass that the menu and loading branches, drawHiding and drawNormal leave
    // open for their last draws.
    ctx->endPass();
    ctx->execute();
}

// Draws into pair 1 first and then puts that picture on screen as one quad. The first pass has to
// end before the letterbox pass begins, because the quad reads the colour texture the first pass
// writes.
void CGameTask::drawHiding()
{
    CDrawContext* ctx = drawContext;
    CCharacterMgr* chars = g_charMgr;
    CRenderTargetPair* scene = pair(1);
    if (!chars || !scene)
        return;
    // The camera holds still on the hiding place.
    if (map && map->camera.offsetEnable) {
        map->camera.offsetEnable = 0;
        chars->cameraValues[2] = chars->cameraValues[3] = 0.0f;
    }
    // The scene's own target pair, cleared to black.
    bindPair(ctx, scene);
    ctx->clearColor = kOpaqueBlack;
    ctx->clearDepth = 1.0f;
    ctx->clearStencil = 0;
    ctx->setClearFlags(1, 1);
    ctx->beginPass();
    ctx->state.setDepthFunc(kDepthAlways);
    // The world at the play view's zoom, on the screen projection.
    setZoomedView(false);
    // The pulses take the zoomed view with the plain screen matrix, so the matrix is set after
    // setZoomedView(false). The characters drawn after them take the zoomed matrix as well.
    setProjection(screenframe::screenProjection());
    chars->drawPulses();
    setZoomedView(true);
    const std::shared_ptr<CCharacter> player = chars->getMainPlayer().lock();
    // The offset truncated to a whole pixel is 0.
    if (player && player->cameraOffsetY > -1.0f && player->cameraOffsetY < 1.0f)
        for (CharacterType type : {VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEMICON,
                 VW_CHARACTER_TYPE_DEMO, VW_CHARACTER_TYPE_PLAYER})
            chars->drawRefuseVisible(type);
    if (chars->checkIconFix != 0)
        chars->drawInteractionIcon();
    // The pass ends and the full screen view returns.
    ctx->endPass();
    setFullView(false);
    screenframe::beginLetterboxPass(ctx);
    if (g_screenView) {
        // Exactly -1 selects the plain white quad, which copies the picture at its own size; other
        // values go to the beat overlay.
        if (chars->beatScale != -1.0f)
            g_screenView->drawBeatOverlay(scene->colorTexture, chars->beatScale, chars->beatAlpha);
        else
            g_screenView->drawSpriteQuad(0.0f, 0.0f, 0.0f, kW, kH, scene->colorTexture, 0.0f, 0.0f, kW, kH, kWhite, 1);
    }
    // What every play frame draws on top: message windows, fades and menus.
    setFullView(true);
    drawPlayTail();
}

// Pairs 5 and 4 are filled before the letterbox pass opens, since drawFinalComposite reads them
// inside it. drawMonochrome in turn reads pair 1, so the scene has to be there by then.
void CGameTask::drawNormal()
{
    CDrawContext* ctx = drawContext;
    composite();
    drawMonochrome();
    drawDarkness();
    screenframe::beginLetterboxPass(ctx);
    ctx->state.setDepthFunc(kDepthAlways);
    drawFinalComposite();
    setZoomedView(true);
    if (CCharacterMgr* chars = g_charMgr;
        chars && chars->interactionIcon && !chars->isPlayerLifting() && chars->checkIconUse == 1)
        drawInstance(chars->interactionIcon->pixie.get(), chars->drawLayer);
    setFullView(true);
    drawPlayTail();
}

// The common end of both play paths. It expects an open pass and the full view, and leaves the
// pass open for draw() to end.
void CGameTask::drawPlayTail()
{
    CDrawContext* ctx = drawContext;
    CCharacterMgr* chars = g_charMgr;
    itemwheeldraw::drawWheelAndFirstGain();
    // A pending area name makes updatePlay leave the area on its next call, so the overlays are
    // already left out while it waits.
    if (chars && (!map || map->nextMapName[0] == '\0'))
        chars->drawOverlays();
    if (chars)
        chars->drawType(VW_CHARACTER_TYPE_EVENT);
    ctx->state.setDepthFunc(kDepthLessEqual);
    drawInstance(deathAnim.get(), ctx);
    if (CMenuMgr* menus = g_menuMgr) {
        menus->drawContext = ctx;
        menus->drawItemGain();
        if (menus->fakeItemGuide)
            menus->drawGuide();
    }
    ctx->state.setDepthFunc(kDepthAlways);
    if (chars)
        chars->drawType(VW_CHARACTER_TYPE_EFFECT);
    if (g_screenView && g_screenView->fadeMode == 0)
        g_screenView->drawFade();
    if (CMessageWindowMgr* windows = messageWindows()) {
        windows->frameContext = ctx;
        windows->draw();
    }
}

// Binds no target and begins no pass, so the caller must have both ready. When it has a context it
// finishes with depth writes off, the less-equal test set and the full view restored.
void CGameTask::drawScene()
{
    CDrawContext* ctx = drawContext;
    CCharacterMgr* chars = g_charMgr;
    if (!ctx)
        return;
    setZoomedView(true);
    // The map's layers write depth under a test that lets everything through; map objects and
    // darkness filters are then tested against that depth.
    ctx->state.setDepthWrite(1);
    ctx->state.setDepthFunc(kDepthAlways);
    if (g_mapMgr)
        g_mapMgr->draw();
    if (map)
        map->drawBlocks();
    ctx->state.setDepthFunc(kDepthLessEqual);
    if (map) {
        map->drawMapObjects();
        map->drawDarknessFilters();
    }
    // Characters are tested against the depth the map left but write none themselves, so one
    // character cannot cut pieces out of another.
    ctx->state.setDepthWrite(0);
    if (chars) {
        for (CharacterType type : {VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEMICON,
                 VW_CHARACTER_TYPE_DEMO, VW_CHARACTER_TYPE_PLAYER})
            chars->drawType(type);
        const bool demo = g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning;
        const bool occupied = g_scriptMgr && g_scriptMgr->isOccupied();
        if (!demo && !occupied && chars->exhaustionIcon)
            drawInstance(chars->exhaustionIcon.get(), chars->drawLayer);
        chars->drawType(VW_CHARACTER_TYPE_ENEMY);
        forCharacters({VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEMICON,
                          VW_CHARACTER_TYPE_DEMO},
            [](CCharacter& c) {
                if (c.ghostLight)
                    c.ghostLight->drawLight();
            });
    }
    setFullView(true);
}

// Makes a grey copy of pair 1 in pair 5, which drawFinalComposite then reads in place of the
// scene. With the monochrome switch off, pair 5 is left untouched and is not read there either.
void CGameTask::drawMonochrome()
{
    CDrawContext* ctx = drawContext;
    CRenderTargetPair* scene = pair(1);
    CRenderTargetPair* mono = pair(5);
    if (!g_screenView || !g_screenView->monochrome || !scene || !mono)
        return;
    setZoomedView(true);
    ctx->state.setDepthFunc(kDepthAlways);
    bindPair(ctx, mono);
    ctx->clearDepth = 1.0f;
    ctx->clearStencil = 0;
    ctx->setClearFlags(1, 1);
    ctx->beginPass();
    // This must come after setZoomedView(true), which sets a matrix of its own. The
    // setFullView(false) that follows resets the view but keeps the flat matrix.
    setProjection(flatScreenProjection());
    setFullView(false);
    const f32 w = f32(CRenderTargetPair::kTextureWidth), h = f32(CRenderTargetPair::kTextureHeight);
    g_screenView->drawGreyQuad(0.0f, 0.0f, 0.0f, w, h, scene->colorTexture, 0.0f, 0.0f, w, h);
    ctx->endPass();
    ctx->state.setDepthFunc(kDepthLessEqual);
}

// Builds the darkness mask in pair 4: first a base chosen by the map's filter, then the
// characters' light and vicinity masks on top. Each branch of drawFinalComposite reads pair 4, so
// the pass is needed even on a map without a filter.
void CGameTask::drawDarkness()
{
    CDrawContext* ctx = drawContext;
    CRenderTargetPair* mask = pair(4);
    if (!ctx || !mask)
        return;
    setZoomedView(true);
    ctx->state.setDepthFunc(kDepthAlways);
    bindPair(ctx, mask);
    const std::shared_ptr<CMap> current = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    const u32 filterColor = current ? current->camera.filterColor : 0u;
    const i32 filterType = current ? current->camera.filterType : 0;
    ctx->clearDepth = 1.0f;
    ctx->clearStencil = 0;
    ctx->setClearFlags(1, 1);
    if (filterColor == 0) {
        ctx->clearColor = 0;
        // The empty pass carries out the clear. Without it the mask of an earlier frame would stay
        // in pair 4.
        ctx->beginPass();
        ctx->endPass();
        ctx->state.setDepthFunc(kDepthLessEqual);
        return;
    }
    ctx->clearColor = kOpaqueBlack;
    ctx->beginPass();
    setProjection(flatScreenProjection());
    setFullView(false);
    // Type 3 has no texture and is filled with solid black below. A type outside 0 to 6 draws no
    // base, which leaves just the black clear.
    i32 maskTexture = -1;
    switch (filterType) {
    case 0: maskTexture = 100; break;
    case 1: maskTexture = 111; break;
    case 2: maskTexture = 110; break;
    case 4: maskTexture = 112; break;
    case 5: maskTexture = 113; break;
    case 6: maskTexture = 114; break;
    default: break;
    }
    if (filterType == 3) {
        g_graUtilTarget = ctx;
        graUtilDrawRect(0.0f, 0.0f, 1.0f, kW, kH, kOpaqueBlack, -1);
    } else if (maskTexture >= 0 && g_screenView)
        g_screenView->drawSpriteQuad(0.0f, 0.0f, 1.0f, kW, kH, texture(maskTexture), 0.0f, 0.0f, 240.0f, 136.0f, kWhite,
            0);
    // The base covers the whole screen, but the character masks need the world's matrix again to
    // fall where drawScene puts the characters.
    setZoomedView(true);
    forCharacters({VW_CHARACTER_TYPE_PLAYER, VW_CHARACTER_TYPE_ENEMY, VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_GIMMICK,
                      VW_CHARACTER_TYPE_ITEMICON, VW_CHARACTER_TYPE_DEMO},
        [](CCharacter& c) {
            if (c.ghostLight)
                c.ghostLight->drawMask();
            else if (c.vicinityMask)
                c.drawVicinityMask();
        });
    ctx->endPass();
    ctx->state.setDepthFunc(kDepthLessEqual);
}

// All four pairs must exist, even those the chosen branch does not read. Monochrome is tested
// first and wins over tilt shift; a missing map takes the tilt-shift branch, the only one that
// uses the beat values.
void CGameTask::drawFinalComposite()
{
    CScreenView* v = g_screenView;
    CRenderTargetPair *s = pair(1), *r = pair(2), *d = pair(4), *m = pair(5);
    if (!v || !s || !r || !d || !m)
        return;
    const TextureRef frame = texture(map && map->camera.sceneFrameType == 1 ? 103 : 101);
    // A hideFrames of 2 gives 0.35. A count outside 0 to 4 is taken as 0, which keeps the index
    // inside the table.
    const f32 h = kHidingWeights[hideFrames >= 0 && hideFrames <= 4 ? hideFrames : 0];
    const f32 beatScale = g_charMgr ? g_charMgr->beatScale : -1.0f;
    const f32 beatAlpha = g_charMgr ? g_charMgr->beatAlpha : 0.0f;
    if (v->monochrome) {
        v->drawSightComposite(m->colorTexture, d->colorTexture, frame, h, 1.0f);
    } else if (!map || map->camera.tiltShift) {
        const TextureRef tilt = texture(102);
        if (beatScale >= 0.0f)
            v->drawBeatComposite(s->colorTexture, r->colorTexture, tilt, d->colorTexture, frame, h, 1.0f, beatScale,
                beatAlpha);
        else
            v->drawCompositeQuad(s->colorTexture, r->colorTexture, tilt, d->colorTexture, frame, h, 1.0f);
    } else {
        v->drawSightComposite(s->colorTexture, d->colorTexture, frame, h, 1.0f);
    }
}

void CGameTask::drawPlayerLight()
{
    if (g_mapMgr && (g_mapMgr->mapId == 1000 || g_mapMgr->mapId == 1006))
        return;
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    const CGhostLight* light = player ? player->ghostLight.get() : nullptr;
    // restartAtPoint sets an existing light's active to 1 and its batteryState to 0, so after a
    // restart there these two tests let the cone through again.
    if (!light || !light->active || light->batteryState == 2 || !g_screenView)
        return;
    LightConeParams p;
    p.maxSteps = 512;
    p.edgeSteps = 10;
    // Whole degrees; an angle beyond int counts as 0.
    p.angle = light->angle > -2147483648.0f && light->angle < 2147483648.0f ? i32(light->angle) : 0;
    p.rayCount = 60;
    p.originX = player->x;
    p.originY = player->y;
    p.z = 0.1f;
    p.depth = 0.0f;
    p.viewOffsetX = player->scrollX;
    p.viewOffsetY = player->scrollY;
    g_screenView->drawLightCone(p, 0);
}
