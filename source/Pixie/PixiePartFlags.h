#pragma once
// The flag bits of a part keyframe (byte 0x12).

#include "Core/Types.h"

constexpr u8 kPixieFlagMirrorX = 0x01;
constexpr u8 kPixieFlagMirrorY = 0x02;
constexpr u8 kPixieFlagHundredths = 0x04; // rotation in hundredths of a degree
constexpr u8 kPixieFlagScreenRect = 0x08; // no vertices, nothing drawn
constexpr u8 kPixieFlagLighten = 0x10;
