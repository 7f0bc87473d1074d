/*
 * Chooses the scroll-layer records of the current map and lays the layers out from them. The map
 * id and textureSet form the key that readLayout looks all three records up by, so both must be
 * settled before it runs. initParams comes first, because the layout copies its depths and the
 * texture requests use its ids. setScroll leaves the layers off; setScrollUseFlag then gives them
 * their starting offsets and lets update move them.
 */
#include "world/Map/CMapMgr.h"

#include "Core/File/CFileHandle.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/GameFlag.h"
#include "world/Map/MapListRecord.h"
#include "world/Map/MapScrollRecord.h"
#include "world/Map/MapTables.h"

#include <algorithm>
#include <limits>
#include <optional>

CMapMgr* g_mapMgr = nullptr;

namespace {

constexpr i32 kFirstScrollTextureId = 400;
constexpr std::array<f32, CMapMgr::kLayers> kLayerDepths{1.0f, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f,
    0.24f, 0.22f};
// Where the copies of a layer lie around its middle one: the nearest layer
// is wider than the screen.
constexpr f32 kNearCopySpacing = 1200.0f;
constexpr f32 kCopySpacing = 960.0f;
constexpr f32 kShiftedLayerDrop = 272.0f;
constexpr i32 kTownSetOneFlag = 10300;
constexpr i32 kTownPlainSetFlag = 18680;
constexpr i32 kTownPlainSetEndFlag = 18700;

constexpr i32 kTrain = 1007;

} // namespace

CMapMgr::CMapMgr() = default;

CMapMgr::~CMapMgr()
{
    // Only the queue's tail was never requested; the rest may already be
    // gone with the resource manager.
    auto unrequested = pendingTextures.begin();
    // With 5 textures and 3 names queued, the first 2 textures were already requested and the last
    // 3 are deleted here. This needs the names never to outnumber the textures.
    std::advance(unrequested, pendingTextures.size() - pendingTextureNames.size());
    for (auto it = unrequested; it != pendingTextures.end(); ++it)
        delete *it;
}

void CMapMgr::initParams()
{
    // Ids run from 400 to 417, two in a row for each layer: layer 3 has 406 and 407.
    for (i32 i = 0; i < kLayers * kTexturesPerLayer; ++i)
        scrollTextureIds[size_t(i)] = kFirstScrollTextureId + i;
    layerDepth = kLayerDepths;
    for (auto& layer : layerTextures)
        layer.fill(nullptr);
}

std::optional<i32> CMapMgr::recordKey() const
{
    if (textureSet <= 0)
        return mapId;
    // Map 1000 with set 6 gives 10006. Widened before the multiplication, so that the range check
    // sees the true value.
    const i64 key = i64(mapId) * 10 + textureSet;
    if (key < std::numeric_limits<i32>::min() || key > std::numeric_limits<i32>::max())
        return std::nullopt;
    return i32(key);
}

bool CMapMgr::readLayout()
{
    const std::optional<i32> key = recordKey();
    mapListRecord = key ? findMapListRecord(*key) : nullptr;
    const MapScrollXRecord* scrollX = key ? findMapScrollXRecord(*key) : nullptr;
    const MapScrollYRecord* scrollY = key ? findMapScrollYRecord(*key) : nullptr;
    // Without all three records there is nothing to lay the layers out by.
    if (!mapListRecord || mapListRecord->scrollLayers() == 0 || gameFlagSet(kHideLayersFlag) || !scrollX ||
        !scrollY) {
        // No layers makes every loop over layerCount do nothing; the other layout fields keep
        // their old values.
        layerCount = 0;
        return false;
    }
    // The clamp keeps later loops inside the two texture slots of a layer.
    for (i32 i = 0; i < kLayers; ++i)
        layerTextureCount[size_t(i)] = std::clamp(mapListRecord->textureCount(u32(i)), 0, kTexturesPerLayer);
    layerCount = kLayers;
    for (i32 i = 0; i < kLayers; ++i) {
        const size_t l = size_t(i);
        followFactorX[l] = scrollX->factor(u32(i));
        autoSpeedX[l] = scrollX->speed(u32(i));
        followFactorY[l] = scrollY->factor(u32(i));
        autoSpeedY[l] = scrollY->speed(u32(i));
        layerBaseX[l] = f32(mapListRecord->layerX(u32(i)));
        layerBaseY[l] = f32(mapListRecord->layerY(u32(i)));
        const f32 spacing = i == 0 ? kNearCopySpacing : kCopySpacing;
        const f32 y = f32(mapListRecord->partY()) + (scrollY->yShift(u32(i)) == 1 ? kShiftedLayerDrop : 0.0f);
        for (i32 j = 0; j < kPartsPerLayer; ++j) {
            ScrollLayerPart& part = parts[l][size_t(j)];
            // Copies 0, 1 and 2 lie right, middle and left: with partX 480, layer 0 has them at
            // 1680, 480 and -720, the other layers at 1440, 480 and -480.
            part.x = f32(mapListRecord->partX()) + spacing * f32(1 - j);
            part.y = y;
            part.depth = layerDepth[l];
        }
    }
    // Makes followCamera take its first frame as the starting point instead of a huge jump.
    lastCameraX = lastCameraY = kNoCamera;
    cameraX = cameraY = kNoCamera;
    for (i32 i = 0; i < 3; ++i)
        layerOffset[size_t(i)] = Offset{};
    return true;
}

void CMapMgr::setScroll(i32 id)
{
    mapId = id;
    scrollUse = 0;
    cameraScroll = 0;
    // The parts let go of their textures before those are dropped, so no part is left pointing at
    // a released one.
    clearScrollPartTextures();
    dropTextures();
    // Only set 0 is raised to 1; a set chosen earlier stays, unless the plain-set flags force 0.
    if (mapId == kTownMapId) {
        if (gameFlagSet(kTownPlainSetFlag) && !gameFlagSet(kTownPlainSetEndFlag))
            textureSet = 0;
        else if (gameFlagSet(kTownSetOneFlag) && textureSet == 0)
            textureSet = 1;
    } else {
        textureSet = 0;
    }
    if (!readLayout())
        return;
    for (i32 i = 0; i < layerCount; ++i)
        for (i32 j = 0; j < layerTextureCount[size_t(i)]; ++j) {
            TextureName name;
            textureName(name, i, j, NameRule::Immediate);
            layerTextures[size_t(i)][size_t(j)] =
                requestShared(name.data(), new CTextureFile(scrollTextureIds[size_t(2 * i + j)]));
        }
    assignScrollTextures();
}

void CMapMgr::setScrollTexNo(i32 id)
{
    mapId = id;
    if (mapId == kTownMapId) {
        if (gameFlagSet(kTownSetOneFlag)) {
            if (textureSet == 0)
                textureSet = 1;
            else if (textureSet == 6)
                textureSet = 7;
        }
    } else {
        textureSet = 0;
    }
    readLayout();
}

void CMapMgr::setScrollUseFlag(u8 flag)
{
    // A repeated 1 stops here, so running layers keep their offsets.
    if (flag == scrollUse)
        return;
    const u8 was = scrollUse;
    scrollUse = flag;
    // cameraScroll stays as it is, so layers still fading out go on following the camera.
    if (flag == 0) {
        textureSet = 0;
        return;
    }
    if (was != 0)
        return;
    // The layers start from where the camera stands against a fixed point
    // of the area, as if they had followed it from there.
    if (const std::shared_ptr<CMap> map = g_scriptMgr ? g_scriptMgr->getCurrentMap().lock() : nullptr) {
        const f32 sx = map->camera.scrollX, sy = map->camera.scrollY;
        // Without a record the id is 0, which matches no town case and leaves the offsets at 0.
        const i32 set = mapListRecord ? mapListRecord->id() : 0;
        for (i32 i = 0; i < kLayers; ++i) {
            const size_t l = size_t(i);
            Offset& offset = layerOffset[l];
            offset = Offset{};
            if (mapId == kTownMapId) {
                if (set == 10002 || set == 10003) {
                    offset.y = (19268.0f - sy) * followFactorY[l];
                } else if (set == 10001 || set == kTownMapId) {
                    offset.x = (54512.0f - sx) * followFactorX[l];
                    offset.y = (6068.0f - sy) * followFactorY[l];
                } else if (set == 10006 || set == 10007) {
                    offset.y = (6204.0f - sy) * followFactorY[l];
                }
            } else if (mapId == kTrain) {
                // The same sum followCamera makes per frame: with the camera at 9060 and a factor
                // of 0.5, the layer starts at (8960 - 9060) * 0.5 = -50.
                offset.x = (8960.0f - sx) * followFactorX[l];
                offset.y = (9037.0f - sy) * followFactorY[l];
            }
        }
    }
    // The distance up to now is already in the offsets; forgetting the camera keeps it from being
    // counted twice.
    lastCameraX = lastCameraY = kNoCamera;
    cameraX = cameraY = 0.0f;
    // wrapLayer may have set a base to 0, so the bases are read again.
    if (mapListRecord)
        for (i32 i = 0; i < kLayers; ++i) {
            layerBaseX[size_t(i)] = f32(mapListRecord->layerX(u32(i)));
            layerBaseY[size_t(i)] = f32(mapListRecord->layerY(u32(i)));
        }
    cameraScroll = 1;
}

// Unlike setScrollUseFlag, starts at offset 0 wherever the camera is and leaves scrollUse alone:
// layers that are off stay off.
void CMapMgr::restartScrollLayers()
{
    layerOffset.fill(Offset{});
    lastCameraX = lastCameraY = kNoCamera;
    cameraX = cameraY = 0.0f;
    assignScrollTextures();
    cameraScroll = 1;
}
