/*
 * Finds keyframes on a sorted run by bisection, after turning the f32 frame into a clamped whole
 * frame. Both forward lookups try an exact match first and fall back to the last keyframe once
 * playback has gone past it, while a loop start is found by walking back.
 */
#include "Pixie/PixieTimeline.h"

#include "Pixie/PixieRecords.h"

#include <cmath>

f32 pixieClampFrame(f32 frame)
{
    // Written as a negation so that NaN, which fails every comparison, also becomes 0.
    if (!(frame > 0))
        return 0;
    return frame > kPixieMaxFrame ? kPixieMaxFrame : frame;
}

u32 pixieWholeFrame(f32 frame) { return u32(std::floor(pixieClampFrame(frame))); }

f32 pixieSaneSpeed(f32 speed) { return std::isfinite(speed) ? speed : 0.0f; }

namespace {

// The first keyframe of the run at or after `frame`.
u32 lowerBound(const PixieKeyframe* run, u32 count, u32 frame)
{
    u32 lo = 0, hi = count;
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        if (run[mid].frame < frame)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

i32 exactKeyframe(const PixieKeyframe* run, u32 count, u32 frame)
{
    const u32 i = lowerBound(run, count, frame);
    return i < count && run[i].frame == frame ? i32(i) : -1;
}

} // namespace

i32 pixieStartKeyframe(const PixieKeyframe* run, u32 count, f32 frame, f32 speed)
{
    if (count == 0)
        return -1;
    const u32 f = pixieWholeFrame(frame);
    const u32 e = pixieWholeFrame(frame + speed);
    // At frame 3.2 and speed 0.5 both values are 3, so keyframe 3 is not met; at speed 1 `e` is 4
    // and it is.
    if (f < e) {
        const i32 exact = exactKeyframe(run, count, f);
        if (exact >= 0)
            return exact;
    }
    return run[count - 1].frame < e ? i32(count - 1) : -1;
}

i32 pixieKeyframeAt(const PixieKeyframe* run, u32 count, f32 frame)
{
    if (count == 0)
        return -1;
    const u32 f = pixieWholeFrame(frame);
    const i32 exact = exactKeyframe(run, count, f);
    if (exact >= 0)
        return exact;
    return run[count - 1].frame < f ? i32(count - 1) : -1;
}

u32 pixieLoopStartBefore(const PixieKeyframe* run, u32 from)
{
    const u16 slot = run[from].loopSlot;
    for (u32 i = from; i-- > 0;) {
        if (run[i].loopSlot == slot && run[i].flags == pxd::kFlagLoopStart)
            return i;
    }
    return 0;
}
