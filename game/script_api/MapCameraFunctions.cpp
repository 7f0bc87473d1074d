// The camera of the current area. These functions only set and read the
// map's camera fields; the map's update moves the scroll and the zoom each
// frame. The scroll is the map point at the screen's top left corner.
#include "script_api/MapCameraFunctions.h"

#include "script_api/CharacterKeyArgs.h"
#include "script_api/CurrentMapCamera.h"
#include "script_api/ScriptArgs.h"
#include "world/Map/CMap.h"

#include <algorithm>

namespace {

// Half of a 960 by 544 screen. The subtraction that uses them takes no account of the zoom.
constexpr f32 kScreenCentreX = 480.0f;
constexpr f32 kScreenCentreY = 272.0f;

// The scroll setters aim the camera at a target built from the current
// scroll; with no move frames it jumps there at once.
template <class Target>
int aimScroll(lua_State* L, Target&& target)
{
    // Clearing the stack drops the script's arguments, so the callers read them into locals first
    // and the lambdas work on those numbers alone.
    lua_settop(L, 0);
    // The shared pointer keeps the map alive until the block ends. Without a current map the call
    // does nothing, and the script gets no error.
    if (const std::shared_ptr<CMap> map = lockCurrentMap()) {
        const MapCamera& c = map->camera;
        // Starting from the current scroll lets a lambda write one axis and leave the other alone.
        // The other axis then aims at where the camera is now, not at the end of a move still
        // running: at (100, 50) on the way to (300, 50), VwMapSetScrollY(80) asks for (100, 80).
        f32 x = c.scrollX, y = c.scrollY;
        target(x, y);
        map->setCameraTarget(x, y);
    }
    // The return value tells Lua how many results are on the stack: 0 for the setters, 1 or 2 for
    // the getters.
    return 0;
}

int VwMapSetScroll(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2);
    return aimScroll(L, [&](f32& tx, f32& ty) { tx = x, ty = y; });
}

// Takes the map point to show in the middle of the screen and turns it into a top left corner:
// (1000, 600) aims the scroll at (520, 328). Nothing is clamped here, so a point near the map's
// origin gives a negative target.
int VwMapSetCenterScroll(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2);
    return aimScroll(L, [&](f32& tx, f32& ty) { tx = x - kScreenCentreX, ty = y - kScreenCentreY; });
}

int VwMapSetScrollX(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    return aimScroll(L, [&](f32& tx, f32&) { tx = x; });
}

int VwMapSetScrollY(lua_State* L) noexcept
{
    const f32 y = argFloat(L, 1);
    return aimScroll(L, [&](f32&, f32& ty) { ty = y; });
}

// The step is added to the current scroll, not to a target still pending. During a timed move, two
// calls with 10 before the next update both start from the same scroll, say 100, and both aim at
// 110; with no move frames the first jumps to 110 and the second goes on to 120.
int VwMapAddScroll(lua_State* L) noexcept
{
    const f32 dx = argFloat(L, 1), dy = argFloat(L, 2);
    return aimScroll(L, [&](f32& tx, f32& ty) { tx += dx, ty += dy; });
}

int VwMapAddScrollX(lua_State* L) noexcept
{
    const f32 dx = argFloat(L, 1);
    return aimScroll(L, [&](f32& tx, f32&) { tx += dx; });
}

int VwMapAddScrollY(lua_State* L) noexcept
{
    const f32 dy = argFloat(L, 1);
    return aimScroll(L, [&](f32&, f32& ty) { ty += dy; });
}

// Two numbers of the camera, (0, 0) without a map.
template <class Read>
int pushPair(lua_State* L, Read&& read)
{
    lua_settop(L, 0);
    // Set before the lookup, so that a script still receives two numbers when there is no map. It
    // cannot tell that case from a real (0, 0).
    f32 x = 0.0f, y = 0.0f;
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        read(map->camera, x, y);
    // Lua returns results in the order they are pushed, so x has to go first.
    pushNumber(L, x);
    pushNumber(L, y);
    return 2;
}

int VwMapGetScroll(lua_State* L) noexcept
{
    return pushPair(L, [](const MapCamera& c, f32& x, f32& y) { x = c.scrollX, y = c.scrollY; });
}

int VwMapSetScrollSpeedLimit(lua_State* L) noexcept
{
    const f32 limit = argFloat(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.speedLimit = limit; });
}

int VwMapSetCameraMoveMode(lua_State* L) noexcept
{
    const i32 mode = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->setCameraMoveMode(mode);
    return 0;
}

// Set this before the scroll setter it is meant for: the setter jumps or starts a timed move
// according to the frames in force. The count goes through scriptFrames, unlike the zoom's frame
// count, which is stored as passed.
int VwMapSetCameraMoveFrame(lua_State* L) noexcept
{
    const i32 frames = scriptFrames(argInt(L, 1));
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.moveFrames = frames; });
}

int VwMapSetCameraMoveScrollSpeed(lua_State* L) noexcept
{
    const f32 speed = argFloat(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.autoScrollSpeed = speed; });
}

int VwMapGetCameraMoveScrollSpeed(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    // No map reads as 0, the same as a speed of 0.
    pushNumber(L, map ? map->camera.autoScrollSpeed : 0.0f);
    return 1;
}

int VwMapSetCameraMoveScrollDirect(lua_State* L) noexcept
{
    const i32 direction = argInt(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.autoScrollDirection = direction; });
}

int VwMapSetCameraMoveScrollFrame(lua_State* L) noexcept
{
    // Script frames, scaled by the update when it compares: the first step
    // comes one script frame after the call.
    const i32 interval = argInt(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) {
        // An interval of 30 stores a period of 30 and a counter of 29, one short of the full
        // period. The subtraction is done in 64 bits because the lowest 32-bit interval minus 1
        // would overflow; fitI32 makes the result an i32 again.
        c.autoScrollPeriod = interval;
        c.autoScrollCounter = fitI32(i64(interval) - 1);
    });
}

int VwMapSetViewTargetCharacterMode(lua_State* L) noexcept
{
    const bool follow = argFlagAboveZero(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.followTarget = follow ? 1 : 0; });
}

int VwMapSetViewTargetCharacter(lua_State* L) noexcept
{
    // The id first, then the type: the other way round from the character
    // functions' keys.
    const i32 id = argInt(L, 1);
    // The two are swapped back for findCharacter, which takes the type first. Both are integers,
    // so the compiler would not notice a wrong order.
    const i32 type = argInt(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->setViewTargetCharacter(findCharacter(type, id));
    return 0;
}

int VwMapSetViewOffset(lua_State* L) noexcept
{
    const i32 distance = argInt(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.leadDistance = distance; });
}

int VwMapSetViewOffsetEnable(lua_State* L) noexcept
{
    const bool enable = argFlagAboveZero(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.leadEnable = enable ? 1 : 0; });
}

int VwMapSetViewOffsetAdjustmentTime(lua_State* L) noexcept
{
    // Game frames as given. The look-ahead closes 1/n of its distance each
    // frame: a negative n would push it away without bound, so it jumps.
    const i32 n = argInt(L, 1);
    // For example, -5 is stored as 0, while 0 and positive values are kept as they are.
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.leadTime = std::max(n, 0); });
}

int VwMapSetViewTargetOffTempMin(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2);
    // The two corners are set by separate calls and not compared with each other here, so a script
    // changing both passes through a moment with one new corner and one old.
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.boundsMin.x = x, c.boundsMin.y = y; });
}

int VwMapSetViewTargetOffTempMax(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1), y = argFloat(L, 2);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.boundsMax.x = x, c.boundsMax.y = y; });
}

int VwMapGetViewTargetOffTempMin(lua_State* L) noexcept
{
    // Returns the stored corner as the setter left it, or (0, 0) without a map.
    return pushPair(L, [](const MapCamera& c, f32& x, f32& y) { x = c.boundsMin.x, y = c.boundsMin.y; });
}

int VwMapGetViewTargetOffTempMax(lua_State* L) noexcept
{
    return pushPair(L, [](const MapCamera& c, f32& x, f32& y) { x = c.boundsMax.x, y = c.boundsMax.y; });
}

int VwMapSetZoom(lua_State* L) noexcept
{
    const f32 zoom = argFloat(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) {
        // The old zoom has to be saved before the next line overwrites it. Going from 1.0 to 2.0
        // leaves the start at 1.0 and both the zoom and its target at 2.0, so there is no distance
        // left to cover, and a following VwMapSetZoomTarget(2.0) returns early.
        c.zoomStart = c.zoom;
        c.zoomTarget = c.zoom = zoom;
        c.zoomCounter = 0;
    });
}

int VwMapSetZoomTarget(lua_State* L) noexcept
{
    const f32 zoom = argFloat(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) {
        // The same target again leaves a running linear zoom alone.
        if (c.zoomTarget == zoom)
            return;
        // A new target starts from the zoom as it stands, so changing course midway causes no
        // jump: at 1.5 on the way from 1.0 to 2.0, a new target of 1.0 sets the start to 1.5 and
        // the counter back to 0. Without the early return above, a script repeating its call each
        // frame would keep restarting the zoom.
        c.zoomStart = c.zoom;
        c.zoomTarget = zoom;
        c.zoomCounter = 0;
    });
}

int VwMapSetZoomTargetByType(lua_State* L) noexcept
{
    const i32 preset = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->setZoomTargetByType(preset);
    return 0;
}

int VwMapSetZoomFixMode(lua_State* L) noexcept
{
    const bool fixed = argFlagAboveZero(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.zoomFixed = fixed ? 1 : 0; });
}

int VwMapSetCameraZoomMode(lua_State* L) noexcept
{
    const i32 mode = argInt(L, 1);
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.zoomMode = mode; });
}

int VwMapSetCameraZoomFrame(lua_State* L) noexcept
{
    // Game frames as given.
    const i32 frames = argInt(L, 1);
    // Only the length changes; the start, target and counter of a zoom already running are left as
    // they are.
    return setCurrentMapCamera(L, [&](MapCamera& c) { c.zoomFrames = frames; });
}

// Pairs the name a script calls with its function. A function missing from this list is not part
// of the table handed out below.
constexpr ScriptFunctionEntry kMapCameraFunctions[] = {
    {"VwMapSetScroll", &VwMapSetScroll},
    {"VwMapSetCenterScroll", &VwMapSetCenterScroll},
    {"VwMapSetScrollX", &VwMapSetScrollX},
    {"VwMapSetScrollY", &VwMapSetScrollY},
    {"VwMapAddScroll", &VwMapAddScroll},
    {"VwMapAddScrollX", &VwMapAddScrollX},
    {"VwMapAddScrollY", &VwMapAddScrollY},
    {"VwMapGetScroll", &VwMapGetScroll},
    {"VwMapSetScrollSpeedLimit", &VwMapSetScrollSpeedLimit},
    {"VwMapSetCameraMoveMode", &VwMapSetCameraMoveMode},
    {"VwMapSetCameraMoveFrame", &VwMapSetCameraMoveFrame},
    {"VwMapSetCameraMoveScrollSpeed", &VwMapSetCameraMoveScrollSpeed},
    {"VwMapGetCameraMoveScrollSpeed", &VwMapGetCameraMoveScrollSpeed},
    {"VwMapSetCameraMoveScrollDirect", &VwMapSetCameraMoveScrollDirect},
    {"VwMapSetCameraMoveScrollFrame", &VwMapSetCameraMoveScrollFrame},
    {"VwMapSetViewTargetCharacterMode", &VwMapSetViewTargetCharacterMode},
    {"VwMapSetViewTargetCharacter", &VwMapSetViewTargetCharacter},
    {"VwMapSetViewOffset", &VwMapSetViewOffset},
    {"VwMapSetViewOffsetEnable", &VwMapSetViewOffsetEnable},
    {"VwMapSetViewOffsetAdjustmentTime", &VwMapSetViewOffsetAdjustmentTime},
    {"VwMapSetViewTargetOffTempMin", &VwMapSetViewTargetOffTempMin},
    {"VwMapSetViewTargetOffTempMax", &VwMapSetViewTargetOffTempMax},
    {"VwMapGetViewTargetOffTempMin", &VwMapGetViewTargetOffTempMin},
    {"VwMapGetViewTargetOffTempMax", &VwMapGetViewTargetOffTempMax},
    {"VwMapSetZoom", &VwMapSetZoom},
    {"VwMapSetZoomTarget", &VwMapSetZoomTarget},
    {"VwMapSetZoomTargetByType", &VwMapSetZoomTargetByType},
    {"VwMapSetZoomFixMode", &VwMapSetZoomFixMode},
    {"VwMapSetCameraZoomMode", &VwMapSetCameraZoomMode},
    {"VwMapSetCameraZoomFrame", &VwMapSetCameraZoomFrame},
};

} // namespace

// The array has static storage, so its entries stay valid for the whole run of the program.
ScriptFunctionTable mapCameraFunctions() { return kMapCameraFunctions; }
