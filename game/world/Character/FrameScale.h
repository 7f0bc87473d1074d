#pragma once
// Scripts count in frames of 1/30 s; the game runs at g_frameRate.

#include "Core/Timer/VirtualVBlank.h"
#include "Core/Types.h"

inline f32 charaFrameScale() { return f32(g_frameRate.load()) / 30.0f; }
