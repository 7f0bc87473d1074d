#pragma once
// Lookups on one animation's timeline: a run of keyframes sorted by frame,
// whose flags mark loop starts, loop backs, stops and the end. The instance's
// playback and nested playback share them.

#include "Core/Types.h"

struct PixieKeyframe;

// Frames are kept finite and at or above 0; past this the f32 frame cannot be
// taken as a whole u32.
constexpr f32 kPixieMaxFrame = 4294967040.0f;
// Steps of at most one frame per update; a speed beyond this many frames per
// update is cut to it.
constexpr u32 kPixieMaxStepsPerUpdate = 1024;

// The frame as playback may hold it: NaN and negatives are 0, and it stays at
// or below kPixieMaxFrame.
f32 pixieClampFrame(f32 frame);
// floor(frame) as an unsigned whole frame, for a frame already clamped or not.
u32 pixieWholeFrame(f32 frame);
// A speed that is not finite does not move playback.
f32 pixieSaneSpeed(f32 speed);

// The keyframe met at the start of an update: the one at floor(frame) when
// floor(frame + speed) lies beyond it, else the last keyframe when it lies
// before floor(frame + speed); -1 for none. Indices are within the run.
i32 pixieStartKeyframe(const PixieKeyframe* run, u32 count, f32 frame, f32 speed);
// The keyframe met after a step: the one at floor(frame), else the last when
// it lies before floor(frame); -1 for none.
i32 pixieKeyframeAt(const PixieKeyframe* run, u32 count, f32 frame);
// Walking back from `from`: the nearest keyframe of the same loop slot whose
// flags mark a loop start, else the run's first keyframe.
u32 pixieLoopStartBefore(const PixieKeyframe* run, u32 from);
