#pragma once
// The map manager: which map of the map list is current, and that map's
// parallax scroll layers (none or nine), their textures, follow factors,
// drift and fade. Its layer depths are also the depth factors of characters
// that belong to a layer.

#include "Core/Types.h"
#include "world/Map/ScrollLayerPart.h"

#include <array>
#include <list>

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

    // Texture ids, layer depths and texture pointers.
    void initParams();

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
};

extern CMapMgr* g_mapMgr;
