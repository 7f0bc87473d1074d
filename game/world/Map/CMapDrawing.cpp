// What the map itself shows: the block images under the characters and the
// still images of the area's sprites, placed by the camera.
#include "world/Map/CMap.h"

#include "Graphics/CGraResource.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Screen/CScreenView.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapBlockCoordinate.h"
#include "world/Map/MapImageEntry.h"
#include "world/Map/MapSpriteRecord.h"

namespace {

constexpr f32 kBlockDepth = 0.89f;
constexpr i32 kPlaceholderTexture = 3;
constexpr u32 kNoFlag = 0xFFFFFFFFu;
constexpr u32 kLastFlag = 44999;
constexpr i32 kOneImage = -1;
constexpr i32 kBlendOpaque = 0;
constexpr i32 kBlendAlpha = 1;

// With scroll layers behind them, blocks blend and leave out what is missing.
bool scrollLayersInUse() { return g_mapMgr && g_mapMgr->scrollUse; }

// A record's rectangle against a window, bounds included; in 64 bits, as
// both come from data.
bool meets(const MapSpriteRecord& r, i32 wx, i32 wy, i32 ww, i32 wh)
{
    return i64(r.x()) + r.w() >= wx && i64(r.y()) + r.h() >= wy && r.x() <= i64(wx) + ww && r.y() <= i64(wy) + wh;
}

} // namespace

f32 CMap::getCameraOffsetX() const { return camera.offsetEnable ? camera.offsetX : 0.0f; }

f32 CMap::getCameraOffsetY() const { return camera.offsetEnable ? camera.offsetY : 0.0f; }

void CMap::updateSprites(i32 wx, i32 wy, i32 ww, i32 wh)
{
    if (loadState != kMapRunning)
        return;
    for (auto it = spritesIdle.begin(); it != spritesIdle.end();) {
        MapSpriteRecord* r = *it;
        const i32 id = r->imageId();
        // An image the index does not list would be read from outside it.
        if (!meets(*r, wx, wy, ww, wh) || id < 0 || u32(id) >= header.imageCount) {
            ++it;
            continue;
        }
        auto found = images.find(id);
        if (found == images.end()) {
            auto* entry = new MapImageEntry;
            entry->refs = 1;
            entry->id = id;
            images[id] = entry;
            pushLoadRequest(MapLoadRequest::image(id));
        } else {
            found->second->refs += 1;
        }
        spritesActive[r->index()] = r;
        it = spritesIdle.erase(it);
    }
    for (auto it = spritesActive.begin(); it != spritesActive.end();) {
        MapSpriteRecord* r = it->second;
        if (meets(*r, wx, wy, ww, wh)) {
            ++it;
            continue;
        }
        auto found = images.find(r->imageId());
        if (found != images.end()) {
            MapImageEntry* e = found->second;
            if (e->state == MapImageEntry::kReady || e->state == MapImageEntry::kRequested) {
                e->refs -= 1;
                if (e->refs <= 0) {
                    removeLoadRequests(MapLoadRequest::image(r->imageId()));
                    images.erase(found);
                    delete e;
                }
            } else {
                deferredImageReleases.push_back(e);
            }
        }
        spritesIdle.push_back(r);
        it = spritesActive.erase(it);
    }
}

void CMap::drawBlocks()
{
    if (!g_screenView)
        return;
    const bool layers = scrollLayersInUse();
    const i32 ix = mapcoord::wholeOrZero(camera.scrollX);
    const i32 iy = mapcoord::wholeOrZero(camera.scrollY);
    const f32 ox = getCameraOffsetX(), oy = getCameraOffsetY();
    for (i32 dx = -256; dx <= 1280; dx += 256)
        for (i32 dy = -256; dy <= 1024; dy += 256) {
            const i32 mx = ix + dx, my = iy + dy;
            // The raw offset decides, even while it is switched off.
            if (f32(mx) - camera.offsetX - camera.shakeX < 0.0f || f32(my) - camera.offsetY - camera.shakeY < 0.0f)
                continue;
            RefPtr<CGraResource> texture = getBlockTexture(mx / 256, my / 256);
            if (!texture) {
                if (layers || !g_graResTable)
                    continue;
                texture = g_graResTable->getTexture(kPlaceholderTexture);
            }
            g_screenView->drawSpriteQuad(ox + f32(dx - (ix & 255)) + camera.shakeX,
                oy + f32(dy - (iy & 255)) + camera.shakeY, kBlockDepth, 256.0f, 256.0f, texture, 0.0f, 0.0f, 256.0f,
                256.0f, 0xFFFFFFFFu, layers ? kBlendAlpha : kBlendOpaque);
        }
}

void CMap::drawMapObjects()
{
    if (!g_screenView)
        return;
    const f32 ox = getCameraOffsetX(), oy = getCameraOffsetY();
    const f32 sx0 = f32(mapcoord::wholeOrZero(camera.scrollX));
    const f32 sy0 = f32(mapcoord::wholeOrZero(camera.scrollY));
    auto screenX = [&](f32 mx) { return ox + (mx - sx0) + camera.shakeX; };
    auto screenY = [&](f32 my) { return oy + (my - sy0) + camera.shakeY; };
    for (const auto& [index, r] : spritesActive) {
        if (r->hidden() >= 1)
            continue;
        auto found = images.find(r->imageId());
        if (found == images.end() || found->second->state != MapImageEntry::kReady || !found->second->texture)
            continue;
        const u32 flag = r->flag();
        if (flag != kNoFlag && (flag > kLastFlag || !g_gameData || !g_gameData->flags->get(i32(flag))))
            continue;
        const RefPtr<CGraResource>& texture = found->second->texture;
        const f32 tw = texture->width, th = texture->height;
        f32 sx = screenX(f32(r->x())), sy = screenY(f32(r->y()));
        f32 w = r->scale() * tw, h = r->scale() * th;
        if (sx > 1088.0f || sy > 672.0f || sx + w < -128.0f || sy + h < -128.0f)
            continue;
        if (r->flipX() != 0) {
            sx += w;
            w = -w;
        }
        if (r->flipY() != 0) {
            sy += h;
            h = -h;
        }
        const u32 b = u32(r->brightness()) & 0xFF;
        const u32 colour = 0xFF000000u | b << 16 | b << 8 | b;
        if (r->partsMode() == kOneImage) {
            const f32 z = (-50000.0f - f32(r->index())) / 59999.0f;
            if (r->rotation() == 0)
                g_screenView->drawSpriteQuad(sx, sy, z, w, h, texture, 0.0f, 0.0f, tw, th, colour, kBlendAlpha);
            else
                g_screenView->drawSpriteQuadRot(sx, sy, z, w, h, texture, 0.0f, 0.0f, tw, th, colour, kBlendAlpha,
                    0.0f, 0.0f, f32(r->rotation()));
            continue;
        }
        for (u32 i = 0; i < MapSpriteRecord::kPartCount; ++i) {
            const MapSpriteRecord::Rect part = r->part(i);
            if (part.h == 0.0f)
                continue;
            const MapSpriteRecord::Rect area = r->partArea(i);
            const f32 d = i == 0 ? f32(r->depthOffset0()) * r->scale() : i == 1 ? f32(r->depthOffset1()) * r->scale() : 0.0f;
            const f32 z = (59999.0f - (f32(r->y()) + d)) * 0.75f / 59999.0f;
            g_screenView->drawSpriteQuad(screenX(part.x), screenY(part.y), z, part.w, part.h, texture, area.x, area.y,
                area.w, area.h, colour, kBlendAlpha);
        }
    }
}
