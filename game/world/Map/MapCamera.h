#pragma once
// The map's camera: scroll position and how it moves, the look-ahead of a
// followed character, zoom, the scripted position offset, the shake, and the
// drawing settings the in-game scene reads. Scripts write these fields
// directly; the map's update moves them once per frame.

#include "Core/Types.h"
#include "world/Map/MapBytes.h"

#include <memory>

class CCharacter;

struct MapCamera {
    static constexpr u32 kZoomPresetCount = 5;

    i32 lastBlockX = -1;
    i32 lastBlockY = -1;
    f32 scrollX = 0.0f;
    f32 scrollY = 0.0f;
    f32 targetX = 0.0f;
    f32 targetY = 0.0f;
    f32 startX = 0.0f;
    f32 startY = 0.0f;
    f32 leadX = 0.0f;
    f32 leadY = 0.0f;
    f32 leadTargetX = 0.0f;
    f32 leadTargetY = 0.0f;
    f32 speedLimit = 0.0f;
    i32 leadDistance = 60;
    i32 leadTime = 6;
    u8 leadEnable = 1;
    f32 autoScrollSpeed = 0.0f;
    i32 autoScrollDirection = 0;
    i32 autoScrollPeriod = 0;
    i32 autoScrollCounter = 0;
    i32 moveFrames = 0;
    i32 moveCounter = 0;
    i32 moveMode = 0;
    i32 zoomMode = 0;
    i32 zoomFrames = 0;
    i32 zoomCounter = 0;
    f32 offsetX = 0.0f;
    f32 offsetY = 0.0f;
    f32 offsetTargetX = 0.0f;
    f32 offsetTargetY = 0.0f;
    f32 offsetStartX = 0.0f;
    f32 offsetStartY = 0.0f;
    i32 offsetFrames = 0;
    i32 offsetCounter = 0;
    f32 offsetMoveX = 0.0f;
    f32 offsetMoveY = 0.0f;
    f32 offsetBaseX = 0.0f;
    f32 offsetBaseY = 0.0f;
    u8 offsetEnable = 1;
    f32 offsetReturnX = 0.0f;
    f32 offsetReturnY = 0.0f;
    u8 offsetNotified = 0;
    u8 followTarget = 0;
    std::weak_ptr<CCharacter> viewTarget;
    MapPoint3 boundsMin;
    MapPoint3 boundsMax;
    f32 zoom = 0.8f;
    f32 zoomTarget = 0.8f;
    f32 zoomStart = 1.0f;
    f32 zoomPresets[kZoomPresetCount] = {0.8f, 1.0f, 1.5f, 0.88f, 1.02f};
    u8 zoomFixed = 0;
    i32 shakeMode = 2;
    f32 shakeX = 0.0f;
    f32 shakeY = 0.0f;
    f32 shakeTargetX = 0.0f;
    f32 shakeTargetY = 0.0f;
    f32 shakeStartX = 0.0f;
    f32 shakeStartY = 0.0f;
    i32 shakeFrames = 0;
    i32 shakeCounter = 0;
    i32 shakeAxis = 0;
    f32 shakeAmplitude = 0.0f;
    f32 shakeDecay = 0.0f;
    i32 shakePeriod = 0;
    i32 shakeTime = 0;
    i32 shakeCount = 0;
    i32 filterType = 0;
    // Red in the low byte: red 255, green 40, blue 100, alpha 80.
    u32 filterColor = 0x506428FFu;
    i32 sceneFrameType = 0;
    u8 tiltShift = 1;

    // What unloading an area resets: the position offset and its timing.
    void clearPositionOffset();
};
