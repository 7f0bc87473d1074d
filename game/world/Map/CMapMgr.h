#pragma once
// The map manager: which map of the map list is current, and that map's
// parallax scroll layers (none or nine), their textures, follow factors,
// drift and fade. Its layer depths are also the depth factors of characters
// that belong to a layer.

#include "Core/Types.h"
#include "world/Map/ScrollLayerPart.h"

#include <array>
#include <list>
#include <optional>

class CTextureFile;
struct MapListRecord;

class CMapMgr {
public:
    static constexpr i32 kLayers = 9;
    static constexpr i32 kTexturesPerLayer = 2;
    static constexpr i32 kPartsPerLayer = 3;
    static constexpr u32 kTextureNameSize = 64;
    // Camera values meaning "none seen yet".
    static constexpr f32 kNoCamera = 99999.0f;

    struct Offset {
        f32 x = 0.0f;
        f32 y = 0.0f;
    };
    using TextureName = std::array<char, kTextureNameSize>;

    // Tells the map's block drawing whether scroll layers are in use.
    CMapMgr();
    // Deletes the textures still waiting for their request (the resource
    // manager never saw them); the others belong to the resource manager.
    ~CMapMgr();
    CMapMgr(const CMapMgr&) = delete;
    CMapMgr& operator=(const CMapMgr&) = delete;

    // Texture ids, layer depths and texture pointers.
    void initParams();

    // Makes `id` current and sets its layers up, requesting their textures
    // at once; the layers stay off until setScrollUseFlag(1).
    void setScroll(i32 id);
    // The layer layout of `id` and the current texture set, textures untouched.
    void setScrollTexNo(i32 id);
    // Drops the layer textures and queues the current set's for loading, one
    // request per frame.
    void loadScrollTextures();
    // Switches the layers off and drops every texture and queued request.
    void releaseScrollTextures();
    // True while the layers are off, or once every texture of the layers is
    // ready or can never load.
    bool areScrollTexturesLoaded() const;
    // 1 places the layers from the camera's fixed points; 0 drops the set.
    void setScrollUseFlag(u8 flag);
    // Fades every layer to `alpha` (0-255) over `frames` frames at 30 per second.
    void setScrollFade(i32 alpha, i32 frames);
    // One frame: the texture queue, the fade, camera following and drift.
    void update();
    // The layers behind the map blocks.
    void draw();

    // Offsets back to 0 and the camera forgotten; the layers follow again.
    void restartScrollLayers();
    // Every copy to the next texture of its layer.
    void advanceScrollTextures(i32 layer);
    // The copies' textures from their layers: copy 1 the first, copies 0 and
    // 2 its neighbours.
    void assignScrollTextures();
    void clearScrollPartTextures();

    u8 scrollUse = 0;
    u8 cameraScroll = 0;
    u8 sideView = 1;
    u8 scrollFadingOut = 0;
    std::array<i32, kLayers * kTexturesPerLayer> scrollTextureIds{};
    i32 mapId = -1;
    i32 layerCount = 0;
    std::array<f32, kLayers> layerDepth{};
    std::array<f32, kLayers> followFactorX{};
    std::array<f32, kLayers> autoSpeedX{};
    std::array<f32, kLayers> followFactorY{};
    std::array<f32, kLayers> autoSpeedY{};
    std::array<f32, kLayers> layerBaseX{};
    std::array<f32, kLayers> layerBaseY{};
    f32 fadeFrame = 0.0f;
    f32 fadeFrames = 0.0f;
    f32 fadeTarget = 255.0f;
    f32 fadeAlpha = 255.0f;
    f32 fadeStep = 0.0f;
    // Each holds one reference of its resource.
    std::array<std::array<CTextureFile*, kTexturesPerLayer>, kLayers> layerTextures{};
    std::array<i32, kLayers> layerTextureCount{};
    std::array<std::array<ScrollLayerPart, kPartsPerLayer>, kLayers> parts{};
    std::array<Offset, kLayers> layerOffset{};
    f32 cameraX = 0.0f, cameraY = 0.0f;
    f32 lastCameraX = kNoCamera, lastCameraY = kNoCamera;
    i32 textureSet = 0;
    const MapListRecord* mapListRecord = nullptr;
    std::list<TextureName> pendingTextureNames;
    std::list<CTextureFile*> pendingTextures;
    u8 textureRequestBusy = 0;

private:
    // The town, whose texture sets follow game flags.
    static constexpr i32 kTownMapId = 1000;
    // While set, no map shows scroll layers.
    static constexpr i32 kHideLayersFlag = 30;

    // Which texture set a file name carries.
    enum class NameRule { Immediate, Queued };

    // The records' key: the map id, or map id x 10 + set; none when that
    // does not fit in 32 bits (a set from a script).
    std::optional<i32> recordKey() const;
    // The layer layout of the current key; false (no layers) when a record
    // is missing, the map has no layers or flag 30 hides them.
    bool readLayout();
    void textureName(TextureName& out, i32 layer, i32 index, NameRule rule) const;
    // Drops every layer texture and empties the queue.
    void dropTextures();
    // The queue's front is requested: the live texture of that name, if the
    // resource manager already had one, takes the fresh one's place.
    void requestFront();
    void updateTextureQueue();
    void replaceTexture(CTextureFile* from, CTextureFile* to);
    // The textures of the queue that were never requested.
    bool isUnrequested(const CTextureFile* texture) const;
    void followCamera();
    // Sets a layer that ran past its texture back to its start.
    void wrapLayer(i32 layer);
    void drift();
};

extern CMapMgr* g_mapMgr;
