/*
 * Zeroes the scripted offset with its target, start and frame counts; offsetMove, offsetBase and
 * offsetReturn keep their values.
 */
#include "world/Map/MapCamera.h"

void MapCamera::clearPositionOffset()
{
    offsetX = offsetY = 0.0f;
    offsetTargetX = offsetTargetY = 0.0f;
    offsetStartX = offsetStartY = 0.0f;
    offsetFrames = 0;
    offsetCounter = 0;
}
