#pragma once
// What a motion task changes. 7 is unused: a task of that kind does nothing.

#include "Core/Types.h"

enum CharaMotionType : i32 {
    kMotionFinished = 0,
    kMotionMove = 1,
    kMotionMovePlayer = 2,
    kMotionHeight = 3,
    kMotionRotation = 4,
    kMotionColorFade = 5,
    kMotionAlphaFade = 6,
    kMotionUnused = 7,
    kMotionFootsteps = 8,
    kMotionCurve = 9,
};
