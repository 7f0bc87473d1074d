// The scroll layers' textures: their file names, the queue that requests
// them one per frame, and which texture each copy of a layer shows.
#include "world/Map/CMapMgr.h"

#include "Core/File/CFileHandle.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "world/Map/GameFlag.h"
#include "world/Map/MapListRecord.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr i32 kTownLayer2SetFiveFlag = 16500;

// Ready, or never going to be: nothing is left to wait for.
bool settled(const CTextureFile* t) { return t->state == kResourceReady || t->failed(); }

} // namespace

void CMapMgr::textureName(TextureName& out, i32 layer, i32 index, NameRule rule) const
{
    if (textureSet <= 0) {
        std::snprintf(out.data(), out.size(), "mapScroll%4d%d%d.tga", mapId, layer, index);
        return;
    }
    // The town shares some sets' pictures: the immediate requests and the
    // queued ones name them differently.
    i32 set = textureSet;
    if (mapId == kTownMapId) {
        const bool setFive = layer == 2 && gameFlagSet(kTownLayer2SetFiveFlag);
        if (rule == NameRule::Immediate) {
            if (setFive && (set == 2 || set == 3))
                set = 5;
            else if (set == 2)
                set = 3;
            else if (set == 8)
                set = 1;
        } else {
            if (setFive)
                set = 5;
            else if (set == 2)
                set = 3;
        }
    }
    std::snprintf(out.data(), out.size(), "mapScroll%4d%d%d%d.tga", mapId, set, layer, index);
}

void CMapMgr::loadScrollTextures()
{
    scrollUse = 0;
    cameraScroll = 0;
    clearScrollPartTextures();
    dropTextures();
    if (!mapListRecord || mapListRecord->scrollLayers() == 0 || gameFlagSet(kHideLayersFlag)) {
        layerCount = 0;
        return;
    }
    for (i32 i = 0; i < layerCount; ++i)
        for (i32 j = 0; j < layerTextureCount[size_t(i)]; ++j) {
            auto* texture = new CTextureFile(scrollTextureIds[size_t(2 * i + j)]);
            layerTextures[size_t(i)][size_t(j)] = texture;
            TextureName& name = pendingTextureNames.emplace_back();
            textureName(name, i, j, NameRule::Queued);
            pendingTextures.push_back(texture);
            textureRequestBusy = 0;
        }
    assignScrollTextures();
}

void CMapMgr::releaseScrollTextures()
{
    scrollUse = 0;
    cameraScroll = 0;
    clearScrollPartTextures();
    dropTextures();
}

bool CMapMgr::areScrollTexturesLoaded() const
{
    if (!scrollUse)
        return true;
    // A slot the layer does not use is null and waits for nothing.
    for (i32 i = 0; i < layerCount; ++i)
        for (const CTextureFile* t : layerTextures[size_t(i)])
            if (t && !settled(t))
                return false;
    return true;
}

bool CMapMgr::isUnrequested(const CTextureFile* texture) const
{
    // The names still queued belong to the queue's last textures; the one
    // before them, if any, has been requested.
    auto first = pendingTextures.begin();
    std::advance(first, pendingTextures.size() - pendingTextureNames.size());
    return std::find(first, pendingTextures.end(), texture) != pendingTextures.end();
}

void CMapMgr::dropTextures()
{
    for (auto& layer : layerTextures)
        for (CTextureFile*& t : layer) {
            if (!t)
                continue;
            if (isUnrequested(t))
                delete t;
            else
                t->refs -= 1;
            t = nullptr;
        }
    // Every queued texture was one of the layers': the queue must not
    // outlive them.
    pendingTextures.clear();
    pendingTextureNames.clear();
}

void CMapMgr::requestFront()
{
    CTextureFile* fresh = pendingTextures.front();
    // Everything that points at the fresh texture takes what the request
    // gives back: itself, or the live texture already known by that name.
    std::vector<CTextureFile**> uses{&pendingTextures.front()};
    for (i32 i = 0; i < kLayers; ++i) {
        for (CTextureFile*& t : layerTextures[size_t(i)])
            if (t == fresh)
                uses.push_back(&t);
        for (ScrollLayerPart& part : parts[size_t(i)])
            if (part.texture == fresh)
                uses.push_back(&part.texture);
    }
    CTextureFile* got = requestShared(pendingTextureNames.front().data(), fresh);
    for (CTextureFile** use : uses)
        *use = got;
    pendingTextureNames.pop_front();
    textureRequestBusy = 1;
    if (!got) {
        // The name belongs to something that is no texture: nothing to wait for.
        pendingTextures.pop_front();
        textureRequestBusy = 0;
    }
}

void CMapMgr::updateTextureQueue()
{
    if (pendingTextures.empty())
        return;
    if (!textureRequestBusy) {
        requestFront();
    } else if (settled(pendingTextures.front())) {
        // A texture that cannot load counts as done: its copies stay undrawn
        // and the layers do not wait for it for ever.
        pendingTextures.pop_front();
        textureRequestBusy = 0;
    }
}

void CMapMgr::assignScrollTextures()
{
    for (i32 i = 0; i < layerCount; ++i) {
        const i32 n = layerTextureCount[size_t(i)];
        if (n == 0)
            continue;
        const i32 index[kPartsPerLayer] = {(n - 1) % n, 0, (n + 1) % n};
        for (i32 j = 0; j < kPartsPerLayer; ++j) {
            ScrollLayerPart& part = parts[size_t(i)][size_t(j)];
            part.textureIndex = index[j];
            part.texture = layerTextures[size_t(i)][size_t(index[j])];
        }
    }
}

void CMapMgr::advanceScrollTextures(i32 layer)
{
    if (layer < 0 || layer >= kLayers)
        return;
    const i32 n = layerTextureCount[size_t(layer)];
    if (n == 0)
        return;
    for (ScrollLayerPart& part : parts[size_t(layer)]) {
        part.textureIndex = (part.textureIndex + 1) % n;
        part.texture = layerTextures[size_t(layer)][size_t(part.textureIndex)];
    }
}

void CMapMgr::clearScrollPartTextures()
{
    for (auto& layer : parts)
        for (ScrollLayerPart& part : layer)
            part.texture = nullptr;
}
