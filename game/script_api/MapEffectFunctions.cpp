// How an area looks in the dark: darkness filters laid over the map, the
// mask and the clear colour of the darkness layer and the composite's two
// switches belong to the current map; the parallax scroll layers belong to
// the one map manager and need no map.
#include "script_api/MapEffectFunctions.h"

#include "script_api/CurrentMapCamera.h"
#include "script_api/ScriptArgs.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"

namespace {

int VwMapSetDarknessFilter(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const i32 variant = argInt(L, 2);
    const f32 x = argFloat(L, 3);
    const f32 y = argFloat(L, 4);
    const i32 angle = argInt(L, 5);
    const i32 extra = argInt(L, 6);
    // All six arguments must be read before this line, since it empties the stack.
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->setDarknessFilter(number, variant, x, y, angle, extra);
    return 0;
}

int VwMapGetIsDarknessSetting(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const i32 variant = argInt(L, 2);
    lua_settop(L, 0);
    bool found = false;
    // A filter counts only when both number and variant match. The loop must stop at the first
    // match because found is overwritten on each pass: a later filter that differs would turn it
    // back to false. Only the first darknessFilterCount entries are looked at.
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        for (i32 i = 0; i < map->darknessFilterCount && !found; ++i)
            found = map->darknessFilters[i].id == number && map->darknessFilters[i].variant == variant;
    // Without a map the answer is false, the same as for a filter that is not set.
    pushFlag(L, found);
    return 1;
}

int VwMapDeleteDarknessFilter(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const i32 variant = argInt(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->deleteDarknessFilter(number, variant);
    return 0;
}

int VwMapSetFadeDarknessFilter(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const i32 variant = argInt(L, 2);
    const i32 alpha = argInt(L, 3);
    // Converted here, before the map gets it; VwMapSetScrollViewFade passes its frames on
    // unconverted.
    const i32 frames = scriptFrames(argInt(L, 4));
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->fadeDarknessFilter(number, variant, alpha, frames);
    return 0;
}

int VwMapSetFilterTextureType(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.filterType = type; });
}

int VwMapGetFilterTextureType(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    // -1 stands for no map, which keeps that case apart from type 0.
    pushNumber(L, map ? map->camera.filterType : -1);
    return 1;
}

int VwMapSetFilterColor(lua_State* L) noexcept
{
    // The low byte of each, red in the colour's low byte.
    const u32 red = u32(argInt(L, 1)) & 0xFFu;
    const u32 green = u32(argInt(L, 2)) & 0xFFu;
    const u32 blue = u32(argInt(L, 3)) & 0xFFu;
    const u32 alpha = u32(argInt(L, 4)) & 0xFFu;
    // Red 255, green 128, blue 0 and alpha 255 give 0xFF0080FF. The shifts bind tighter than the
    // ors, so no brackets are needed.
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.filterColor = red | green << 8 | blue << 16 | alpha << 24; });
}

int VwMapSetTiltShift(lua_State* L) noexcept
{
    const bool on = argFlagAboveZero(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.tiltShift = on ? 1 : 0; });
}

int VwMapSetSceneFrameType(lua_State* L) noexcept
{
    const bool second = argFlagAboveZero(L, 1);
    // Stored as 0 or 1 whatever the script passed, so an argument of 5 selects 1.
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.sceneFrameType = second ? 1 : 0; });
}

int VwMapSetScrollUseFlag(lua_State* L) noexcept
{
    const bool use = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    // The layers belong to the manager, so this tests the manager and not the current map. The use
    // flag goes through a method of the manager, while the camera and side view flags below are
    // written directly.
    if (g_mapMgr)
        g_mapMgr->setScrollUseFlag(use ? 1 : 0);
    return 0;
}

int VwMapGetScrollUseFlag(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushFlag(L, g_mapMgr && g_mapMgr->scrollUse);
    return 1;
}

// VwMapSetCameraPosOffsetX copies this flag when it starts an offset, to decide whether the layers
// are re-based on arrival. Changing the flag afterwards does not alter the copy already taken.
int VwMapSetCameraScrollFlag(lua_State* L) noexcept
{
    const bool follow = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (g_mapMgr)
        g_mapMgr->cameraScroll = follow ? 1 : 0;
    return 0;
}

int VwMapSetScrollSetTexNo(lua_State* L) noexcept
{
    const i32 set = argInt(L, 1);
    const i32 load = argInt(L, 2);
    lua_settop(L, 0);
    if (!g_mapMgr)
        return 0;
    // The set is recorded even when nothing is loaded: with the layers in use, a call with (3, 1)
    // makes VwMapGetScrollSetTexNo return 3 while the old textures stay. It is stored first so
    // that the new set is in place when the two calls below run.
    g_mapMgr->textureSet = set;
    // Layers in use keep their textures until they are switched off.
    if (!g_mapMgr->scrollUse && load > 0) {
        // The texture number is set from the manager's map id before the load that follows it.
        g_mapMgr->setScrollTexNo(g_mapMgr->mapId);
        g_mapMgr->loadScrollTextures();
    }
    return 0;
}

int VwMapGetScrollSetTexNo(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // 0 without a manager, which a script cannot tell from set 0.
    pushNumber(L, g_mapMgr ? g_mapMgr->textureSet : 0);
    return 1;
}

int VwMapSetScrollSideView(lua_State* L) noexcept
{
    const bool side = argFlagNonZero(L, 1);
    lua_settop(L, 0);
    if (g_mapMgr)
        g_mapMgr->sideView = side ? 1 : 0;
    return 0;
}

int VwMapGetScrollSideView(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // Compared with 1 because the setter above stores just 0 or 1; without a manager the answer is
    // false.
    pushFlag(L, g_mapMgr && g_mapMgr->sideView == 1);
    return 1;
}

int VwMapReleaseScrollTexResource(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_mapMgr)
        g_mapMgr->releaseScrollTextures();
    return 0;
}

int VwMapSetScrollViewFade(lua_State* L) noexcept
{
    // Script frames: the map manager scales them itself.
    const i32 alpha = argInt(L, 1);
    // Running this through scriptFrames as well would scale the fade's length twice.
    const i32 frames = argInt(L, 2);
    lua_settop(L, 0);
    if (g_mapMgr)
        g_mapMgr->setScrollFade(alpha, frames);
    return 0;
}

// The names here are the ones scripts use; a new function needs its entry in this table to be
// included in what mapEffectFunctions returns.
constexpr ScriptFunctionEntry kMapEffectFunctions[] = {
    {"VwMapSetDarknessFilter", &VwMapSetDarknessFilter},
    {"VwMapGetIsDarknessSetting", &VwMapGetIsDarknessSetting},
    {"VwMapDeleteDarknessFilter", &VwMapDeleteDarknessFilter},
    {"VwMapSetFadeDarknessFilter", &VwMapSetFadeDarknessFilter},
    {"VwMapSetFilterTextureType", &VwMapSetFilterTextureType},
    {"VwMapGetFilterTextureType", &VwMapGetFilterTextureType},
    {"VwMapSetFilterColor", &VwMapSetFilterColor},
    {"VwMapSetTiltShift", &VwMapSetTiltShift},
    {"VwMapSetSceneFrameType", &VwMapSetSceneFrameType},
    {"VwMapSetScrollUseFlag", &VwMapSetScrollUseFlag},
    {"VwMapGetScrollUseFlag", &VwMapGetScrollUseFlag},
    {"VwMapSetCameraScrollFlag", &VwMapSetCameraScrollFlag},
    {"VwMapSetScrollSetTexNo", &VwMapSetScrollSetTexNo},
    {"VwMapGetScrollSetTexNo", &VwMapGetScrollSetTexNo},
    {"VwMapSetScrollSideView", &VwMapSetScrollSideView},
    {"VwMapGetScrollSideView", &VwMapGetScrollSideView},
    {"VwMapReleaseScrollTexResource", &VwMapReleaseScrollTexResource},
    {"VwMapSetScrollViewFade", &VwMapSetScrollViewFade},
};

} // namespace

ScriptFunctionTable mapEffectFunctions() { return kMapEffectFunctions; }
