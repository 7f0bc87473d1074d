#include "world/Map/CMapMgr.h"

CMapMgr* g_mapMgr = nullptr;

namespace {

constexpr i32 kFirstScrollTextureId = 400;
constexpr std::array<f32, CMapMgr::kLayers> kLayerDepths{1.0f, 0.99f, 0.98f, 0.97f, 0.96f, 0.95f, 0.94f,
    0.24f, 0.22f};

} // namespace

void CMapMgr::initParams()
{
    for (i32 i = 0; i < kLayers * kTexturesPerLayer; ++i)
        scrollTextureIds[size_t(i)] = kFirstScrollTextureId + i;
    layerDepth = kLayerDepths;
    for (auto& layer : layerTextures)
        layer.fill(nullptr);
}
