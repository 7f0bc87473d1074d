// The two displacements the camera adds to everything drawn on the map: a
// position offset that scripts move to frame a scene (at once, over frames or
// in step with the scroll), and a shake. The map's update moves both.
#include "script_api/MapOffsetFunctions.h"

#include "Core/Timer/VirtualVBlank.h"
#include "script_api/CurrentMapCamera.h"
#include "script_api/ScriptArgs.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"

#include <cmath>

namespace {

constexpr i32 kShakeStrokes = 3;
constexpr i32 kDecaying = 1;

int VwMapSetCameraPosOffsetX(lua_State* L) noexcept
{
    const i32 offset = argInt(L, 1);
    const i32 frames = scriptFrames(argInt(L, 2));
    return setCurrentMapCamera(L, [&](MapCamera& c) {
        c.offsetStartX = c.offsetX;
        c.offsetCounter = 0;
        c.offsetTargetX = f32(offset);
        // The layers are re-based once this transition arrives, unless they
        // are not following the camera now.
        c.offsetNotified = g_mapMgr ? g_mapMgr->cameraScroll : 0;
        if (frames == 0)
            c.offsetX = c.offsetTargetX;
        else
            c.offsetFrames = frames;
    });
}

int VwMapSetCameraPosOffsetY(lua_State* L) noexcept
{
    const i32 offset = argInt(L, 1);
    const i32 frames = scriptFrames(argInt(L, 2));
    const i32 moveX = argInt(L, 3);
    const i32 moveY = argInt(L, 4);
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!map)
        return 0;
    // Without a distance to move over, the by-move operation is the timed
    // offset.
    if (moveX == 0 && moveY != 0)
        map->setCameraOffsetYByMoveY(offset, frames, moveY);
    else
        map->setCameraOffsetYByMoveX(offset, frames, moveX);
    return 0;
}

// The offset as drawn: 0 while it is switched off.
int pushOffset(lua_State* L, f32 (CMap::*read)() const)
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    pushNumber(L, map ? truncToI32(((*map).*read)()) : 0);
    return 1;
}

int VwMapGetCameraPosOffsetX(lua_State* L) noexcept { return pushOffset(L, &CMap::getCameraOffsetX); }

int VwMapGetCameraPosOffsetY(lua_State* L) noexcept { return pushOffset(L, &CMap::getCameraOffsetY); }

int VwMapEndCameraPosOffsetByMove(lua_State* L) noexcept
{
    const i32 offset = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->endCameraOffsetByMove(f32(offset));
    return 0;
}

int VwMapSetCameraShakeMode(lua_State* L) noexcept
{
    const i32 mode = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->setShakeMode(mode);
    return 0;
}

int VwMapSetShakeParameter(lua_State* L) noexcept
{
    const i32 axis = argInt(L, 1);
    const f32 amplitude = argFloat(L, 2);
    const i32 period = argInt(L, 3); // game frames as given
    f32 duration = argFloat(L, 4);   // seconds
    const i32 attenuation = argInt(L, 5);
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!map)
        return 0;
    if (duration > 0.0f)
        duration = std::trunc(f32(g_frameRate.load()) * duration);
    // The decay spreads the amplitude over the duration's square; a shake
    // of no duration has none to spread it over and does not die away.
    const f32 decay = attenuation == kDecaying && duration != 0.0f ? amplitude / (duration * duration) : 0.0f;
    map->setShakeMode(kShakeStrokes);
    MapCamera& c = map->camera;
    c.shakeAxis = axis;
    c.shakePeriod = period;
    c.shakeCount = 0;
    c.shakeAmplitude = amplitude;
    c.shakeDecay = decay;
    c.shakeTime = truncToI32(duration);
    return 0;
}

constexpr ScriptFunctionEntry kMapOffsetFunctions[] = {
    {"VwMapSetCameraPosOffsetX", &VwMapSetCameraPosOffsetX},
    {"VwMapSetCameraPosOffsetY", &VwMapSetCameraPosOffsetY},
    {"VwMapGetCameraPosOffsetX", &VwMapGetCameraPosOffsetX},
    {"VwMapGetCameraPosOffsetY", &VwMapGetCameraPosOffsetY},
    {"VwMapEndCameraPosOffsetByMove", &VwMapEndCameraPosOffsetByMove},
    {"VwMapSetCameraShakeMode", &VwMapSetCameraShakeMode},
    {"VwMapSetShakeParameter", &VwMapSetShakeParameter},
};

} // namespace

ScriptFunctionTable mapOffsetFunctions() { return kMapOffsetFunctions; }
