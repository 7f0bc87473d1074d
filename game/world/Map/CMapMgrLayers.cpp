// The scroll layers' movement and drawing: the fade, following the camera
// with the wrap at a texture's width, drift, and the copies' sprites.
#include "world/Map/CMapMgr.h"

#include "Core/Timer/VirtualVBlank.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Screen/CScreenView.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"

#include <algorithm>
#include <limits>

namespace {

constexpr i32 kTrainFront = 1005;
constexpr i32 kTrain = 1007;
constexpr i32 kMaxAlpha = 255;
constexpr f32 kScreenWidth = 960.0f;
constexpr f32 kScreenHeight = 544.0f;
// The nearest layer's pictures sit higher than the screen's centre line.
constexpr f32 kNearLayerRaise = 217.6f;
constexpr i32 kBlendAlpha = 1;

// Maps whose layers are one picture each: never wrapped, one copy drawn.
bool singleCopy(i32 mapId) { return mapId == kTrainFront || mapId == kTrain; }

bool ready(const CTextureFile* t) { return t && t->state == kResourceReady; }

// A frame count at 30 frames per second in frames of the running rate.
i32 scaledFrames(i32 frames)
{
    const f32 n = f32(g_frameRate.load()) / 30.0f * f32(frames);
    if (n >= f32(std::numeric_limits<i32>::max()))
        return std::numeric_limits<i32>::max();
    if (n <= f32(std::numeric_limits<i32>::min()))
        return std::numeric_limits<i32>::min();
    return i32(n);
}

} // namespace

void CMapMgr::setScrollFade(i32 alpha, i32 frames)
{
    alpha = std::clamp(alpha, 0, kMaxAlpha);
    const i32 n = scaledFrames(frames);
    fadeFrame = 0.0f;
    fadeFrames = f32(std::max(n, 0));
    fadeTarget = f32(alpha);
    if (fadeAlpha == fadeTarget) {
        // Nothing to fade: any fade that was running has ended here.
        scrollFadingOut = 0;
        return;
    }
    if (n <= 0) {
        // No frames, or fewer than none: the alpha is there at once.
        fadeAlpha = fadeTarget;
        scrollFadingOut = 0;
        return;
    }
    fadeStep = (fadeTarget - fadeAlpha) / f32(n);
    if (alpha == 0)
        scrollFadingOut = 1;
}

void CMapMgr::update()
{
    updateTextureQueue();
    if (fadeAlpha != fadeTarget) {
        fadeAlpha += fadeStep;
        fadeFrame += 1.0f;
        if (fadeFrame >= fadeFrames) {
            fadeAlpha = fadeTarget;
            scrollFadingOut = 0;
        }
    }
    if (!((scrollUse || scrollFadingOut) && cameraScroll))
        return;
    followCamera();
    drift();
}

void CMapMgr::followCamera()
{
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    if (!player)
        return;
    const f32 cx = player->scrollX, cy = player->scrollY;
    f32 dx = 0.0f, dy = 0.0f;
    for (i32 i = 0; i < layerCount; ++i) {
        if (layerTextureCount[size_t(i)] == 0)
            continue;
        cameraX = cx;
        cameraY = cy;
        // The first frame only learns where the camera is.
        if (lastCameraX == kNoCamera) {
            lastCameraX = cx;
            lastCameraY = cy;
            continue;
        }
        dx = lastCameraX - cx;
        dy = lastCameraY - cy;
        layerOffset[size_t(i)].x += followFactorX[size_t(i)] * dx;
        layerOffset[size_t(i)].y += followFactorY[size_t(i)] * dy;
        wrapLayer(i);
    }
    if (dx != 0.0f)
        lastCameraX = cameraX;
    if (dy != 0.0f)
        lastCameraY = cameraY;
}

void CMapMgr::wrapLayer(i32 layer)
{
    const size_t l = size_t(layer);
    const CTextureFile* t = parts[l][0].texture;
    // A picture without width (a file no texture came from) cannot wrap.
    if (!ready(t) || t->width == 0)
        return;
    const i64 w = i64(t->width);
    f32& base = layerBaseX[l];
    Offset& offset = layerOffset[l];
    const i64 r = -i64(base) % w;
    const i64 lo = r - w, hi = r + w;
    if (base < 0.0f) {
        if (offset.x + base < 0.0f)
            return;
        base = 0.0f;
        offset.x = 0.0f;
    }
    if (base > f32(hi)) {
        if (offset.x + base > f32(hi))
            return;
        base = 0.0f;
        offset.x = 0.0f;
    }
    if (singleCopy(mapId))
        return;
    bool wrapped = false;
    if (offset.x > f32(hi) || offset.x < f32(lo)) {
        offset.x = -base;
        wrapped = true;
    }
    // The vertical bound is the horizontal one.
    if (offset.y > f32(hi) || offset.y < -f32(hi))
        offset.y = -layerBaseY[l];
    if (wrapped)
        advanceScrollTextures(layer);
}

void CMapMgr::drift()
{
    for (i32 i = 0; i < layerCount; ++i) {
        const size_t l = size_t(i);
        if (layerTextureCount[l] == 0 || autoSpeedX[l] == 0.0f)
            continue;
        layerOffset[l].x += autoSpeedX[l];
        layerOffset[l].y += autoSpeedY[l];
        const f32 limit = f32(i64(kScreenWidth - layerBaseX[l]));
        if (layerOffset[l].x > limit || layerOffset[l].x < -limit) {
            layerOffset[l].x = 0.0f;
            advanceScrollTextures(i);
        }
    }
}

void CMapMgr::draw()
{
    if (!(scrollUse || scrollFadingOut) || !pendingTextures.empty() || !g_screenView)
        return;
    const std::shared_ptr<CMap> map = g_scriptMgr ? g_scriptMgr->getCurrentMap().lock() : nullptr;
    if (!map)
        return;
    const u32 alpha = u32(std::clamp(i32(fadeAlpha), 0, kMaxAlpha));
    const u32 colour = alpha << 24 | 0x00FFFFFFu;
    const i32 firstCopy = singleCopy(mapId) ? 1 : 0;
    const i32 endCopy = singleCopy(mapId) ? 2 : kPartsPerLayer;
    for (i32 i = 0; i < layerCount; ++i) {
        const size_t l = size_t(i);
        if (layerTextureCount[l] == 0)
            continue;
        for (i32 j = firstCopy; j < endCopy; ++j) {
            const ScrollLayerPart& part = parts[l][size_t(j)];
            const CTextureFile* t = part.texture;
            if (!ready(t) || !t->texture)
                continue;
            const f32 w = f32(t->width), h = f32(t->height);
            const f32 x = layerBaseX[l] + part.x + layerOffset[l].x + map->camera.shakeX;
            f32 y = layerBaseY[l] + part.y + layerOffset[l].y + map->camera.shakeY - (h - kScreenHeight) * 0.5f;
            if (i == 0)
                y -= kNearLayerRaise;
            g_screenView->drawSpriteQuad(x, y, part.depth, w, h, t->texture, 0.0f, 0.0f, w, h, colour, kBlendAlpha);
        }
    }
}
