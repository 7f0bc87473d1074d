// The map's darkness filters: large textures laid over parts of the area,
// set, faded and removed by scripts.
#include "world/Map/CMap.h"

#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr i32 kFirstFilterTextureId = 600;
constexpr f32 kFilterDepth = 0.3f;
constexpr i32 kBlendAlpha = 1;

} // namespace

void CMap::setDarknessFilter(i32 id, i32 variant, f32 x, f32 y, i32 rotation, i32 param)
{
    if (darknessFilterCount >= i32(kDarknessFilterSlots))
        return;
    // Variants 0 and 1 share the plain name; the id is padded with spaces.
    // Script numbers of ten digits make a name longer than a resource name
    // holds: such a filter could only ever name another file, so none is added.
    char name[CResourceFile::kNameSize];
    const int length = variant < 2 ? std::snprintf(name, sizeof name, "darkness_%5d.tga", id)
                                   : std::snprintf(name, sizeof name, "darkness_%5d_%d.tga", id, variant);
    if (length < 0 || u32(length) >= sizeof name)
        return;
    const i32 slot = darknessFilterCount;
    DarknessFilter& f = darknessFilters[slot];
    f.x = x;
    f.y = y;
    f.rotation = rotation;
    f.id = id;
    f.param = param;
    f.variant = variant;
    f.alpha = 255;
    f.alphaTarget = 0;
    f.fadeFrames = 0;
    // A live texture is shared: asking for it again would add a reference
    // that is never given back.
    CResourceFile* live = g_resourceMgr ? g_resourceMgr->find(name) : nullptr;
    if (auto* shared = dynamic_cast<CTextureFile*>(live)) {
        shared->refs += 1;
        f.texture = shared;
    } else {
        f.texture = requestShared(name, new CTextureFile(kFirstFilterTextureId + slot));
    }
    darknessFilterCount += 1;
}

void CMap::removeDarknessFilter(i32 slot)
{
    if (slot < 0 || slot >= darknessFilterCount)
        return;
    if (darknessFilters[slot].texture)
        darknessFilters[slot].texture->refs -= 1;
    for (i32 i = slot; i + 1 < darknessFilterCount; ++i)
        darknessFilters[i] = darknessFilters[i + 1];
    darknessFilters[darknessFilterCount - 1].makeEmpty();
    darknessFilterCount -= 1;
}

void CMap::deleteDarknessFilter(i32 id, i32 variant)
{
    for (i32 i = 0; i < darknessFilterCount; ++i)
        if (darknessFilters[i].id == id && darknessFilters[i].variant == variant) {
            removeDarknessFilter(i);
            return;
        }
}

void CMap::fadeDarknessFilter(i32 id, i32 variant, i32 alpha, i32 frames)
{
    // Scripts give any number; an opacity is a byte.
    alpha = std::clamp(alpha, 0, 255);
    for (i32 i = 0; i < darknessFilterCount; ++i) {
        DarknessFilter& f = darknessFilters[i];
        if (f.id != id || f.variant != variant)
            continue;
        if (frames == 0) {
            f.alpha = alpha;
            continue;
        }
        if (f.fadeFrames > 0)
            return;
        f.alphaTarget = alpha;
        f.alphaStep = (alpha - f.alpha) / frames;
        f.fadeFrames = frames;
    }
}

void CMap::stepDarknessFilters()
{
    for (i32 i = 0; i < darknessFilterCount; ++i) {
        DarknessFilter& f = darknessFilters[i];
        // Only a fade removes its filter: one set to 0 at once stays.
        if (f.fadeFrames <= 0)
            continue;
        f.alpha += f.alphaStep;
        f.fadeFrames -= 1;
        if (f.fadeFrames == 0)
            f.alpha = f.alphaTarget;
        if (f.alpha != 0)
            continue;
        // The filter moved into a removed slot steps from the next frame.
        const i32 id = f.id, variant = f.variant;
        for (i32 k = 0; k < darknessFilterCount; ++k)
            if (darknessFilters[k].id == id && darknessFilters[k].variant == variant) {
                removeDarknessFilter(k);
                break;
            }
    }
}

void CMap::drawDarknessFilters()
{
    if (!g_screenView)
        return;
    const f32 ox = getCameraOffsetX(), oy = getCameraOffsetY();
    for (i32 i = 0; i < darknessFilterCount; ++i) {
        const DarknessFilter& f = darknessFilters[i];
        if (!f.texture || !f.texture->texture)
            continue;
        const f32 tw = f32(f.texture->width), th = f32(f.texture->height);
        const u32 colour = u32(f.alpha) << 24 | 0xFFFFFFu;
        g_screenView->drawSpriteQuadRot(ox + (f.x - camera.scrollX) + camera.shakeX,
            oy + (f.y - camera.scrollY) + camera.shakeY, kFilterDepth, tw, th, f.texture->texture, 0.0f, 0.0f, tw, th,
            colour, kBlendAlpha, -0.5f * tw, -0.5f * th, f32(f.rotation));
    }
}

void CMap::clearDarknessFilters()
{
    for (i32 i = 0; i < darknessFilterCount && i < i32(kDarknessFilterSlots); ++i) {
        if (darknessFilters[i].texture)
            darknessFilters[i].texture->refs -= 1;
        darknessFilters[i].makeEmpty();
    }
    darknessFilterCount = 0;
}
