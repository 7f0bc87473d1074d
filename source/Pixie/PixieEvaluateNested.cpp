// Objects that a part plays nested: their own playback state per part (and
// per enclosing nested state), started by fast-forwarding to where the part
// keyframe says, walked into a part list of their own and advanced with the
// instance's speed.

#include "Pixie/PixieEvaluateWalk.h"

#include "Pixie/PixieInstance.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixiePartOrder.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieTimeline.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr i32 kDefaultNestedCapacity = 256;

bool isLoopBack(u32 flags) { return flags == pxd::kFlagLoopBack || flags == pxd::kFlagLoopSkip; }

u16 slotOf(const PixieKeyframe& k) { return std::min<u16>(k.loopSlot, pxd::kLoopSlots - 1); }

} // namespace

void PixieTreeWalk::playNested(const Pending& p, const PixieObjectElement& nested, const PixieEvalContext& c)
{
    PixieInstance& in = m_instance;
    const PixiePartState& s = *p.state;
    const PixiePartKeyframe& k = *s.keyframe;
    const u16 number = u16(k.rect[0]);
    const bool keepPlaying = k.rect[2] != 0;
    const bool ownPriorities = k.rect[3] != 0;
    const u64 key = u64(reinterpret_cast<uintptr_t>(&m_object->partNodes[p.node])) + in.nestedKey;
    // Mutually nesting objects stop here.
    if (m_nesting >= kPixieMaxNesting)
        return;

    auto it = in.nestedStates.find(key);
    if (it != in.nestedStates.end()) {
        const PixieNestedState& st = it->second;
        const bool stale = st.elementIndex != k.element
            || (keepPlaying ? (!st.animation || st.animation->number != number) : st.keyframeFrame != k.frame);
        if (stale) {
            in.nestedStates.erase(it);
            it = in.nestedStates.end();
        }
    }
    if (it == in.nestedStates.end()) {
        // An object playing its own animation inside itself would never end.
        if (&nested == m_object && number == in.animationId)
            return;
        const PixieAnimation* anim = nested.findAnimation(number);
        if (!anim)
            return;
        PixieNestedState st;
        st.keyframeFrame = k.frame;
        st.elementIndex = k.element;
        st.animation = anim;
        const f64 start = f64(k.rect[1]) + f64(c.frame) - f64(k.frame);
        startNested(st, nested, std::isfinite(start) ? i64(std::trunc(start)) : 0);
        it = in.nestedStates.emplace(key, st).first;
    }
    const PixieAnimation* anim = it->second.animation;
    const i32 capacity = anim->partCount ? i32(std::min<u32>(anim->partCount, 0xFFFF)) + 1 : kDefaultNestedCapacity;
    PixiePartList list;
    list.parts = static_cast<PixiePartState**>(
        pixieScratchAllocB(kPixieScratchAlign, u32(capacity * sizeof(PixiePartState*))));
    list.capacity = list.parts ? capacity : 0;

    PixieEvalContext inner;
    inner.frame = std::floor(it->second.frame);
    inner.parent = p.drawNode;
    inner.interpolation = s.interpolation;
    inner.filter = u8(s.filter);
    inner.blend = s.blend;
    const u64 savedKey = in.nestedKey;
    in.nestedKey = key;
    ++m_nesting;
    walkTree(nested, anim->rootPart, inner, list);
    --m_nesting;
    in.nestedKey = savedKey;

    if (!ownPriorities) {
        pixieSortPartsByPriority(list.parts, list.count);
        for (i32 i = 0; i < list.count; ++i)
            list.parts[i]->priority = s.priority;
    }
    for (i32 i = 0; i < list.count; ++i)
        m_list->append(list.parts[i]);

    // Deeper walks touch only their own keys, but look the state up again
    // rather than trust an iterator across them.
    it = in.nestedStates.find(key);
    if (it != in.nestedStates.end())
        advanceNested(it->second, nested);
}

// Fast-forwards a new state by whole frames from 0. Only the keyframe
// remembered last (at first the run's first) and the last keyframe, once the
// frame is past it, are consulted; loop backs and their counts apply.
void PixieTreeWalk::startNested(PixieNestedState& st, const PixieObjectElement& nested, i64 frames)
{
    const PixieAnimation& anim = *st.animation;
    const PixieKeyframe* run = nested.keyframes + anim.firstKeyframe;
    const u32 count = anim.keyframeCount;
    const u64 steps = frames > 0 ? std::min<u64>(u64(frames), kPixieMaxFastForward) : 0;
    u32 frame = 0;
    i32 remembered = count ? 0 : -1;
    for (u64 i = 0; i < steps; ++i) {
        i32 consulted = -1;
        if (remembered >= 0 && frame == run[remembered].frame)
            consulted = remembered;
        else if (count && frame > run[count - 1].frame)
            consulted = i32(count - 1);
        if (consulted < 0 || !isLoopBack(run[consulted].flags)) {
            ++frame;
            continue;
        }
        const PixieKeyframe& kf = run[consulted];
        const u16 slot = slotOf(kf);
        if (kf.loopCount != 0 && st.loopCounters[slot] + 1 == kf.loopCount) {
            st.loopCounters[slot] = 0;
            ++frame;
            continue;
        }
        const u32 back = pixieLoopStartBefore(run, u32(consulted));
        remembered = i32(back);
        if (run[back].flags == pxd::kFlagLoopStart && run[back].loopSlot == kf.loopSlot)
            frame = run[back].frame;
        if (kf.loopCount != 0)
            ++st.loopCounters[slot];
    }
    st.frame = f32(frame);
}

// The instance's timeline rules, except that a stop holds, a skip holds once
// its loops are used up, an end puts the frame on its keyframe, and nothing
// marks the instance stopped or ended.
void PixieTreeWalk::advanceNested(PixieNestedState& st, const PixieObjectElement& nested)
{
    const PixieAnimation& anim = *st.animation;
    const PixieKeyframe* run = nested.keyframes + anim.firstKeyframe;
    const u32 count = anim.keyframeCount;
    f32 remaining = m_speed;
    i32 met = pixieStartKeyframe(run, count, st.frame, remaining);
    for (u32 steps = 0; remaining != 0 && steps < kPixieMaxStepsPerUpdate; ++steps) {
        const f32 step = std::min(remaining, 1.0f);
        if (count == 0)
            break;
        const PixieKeyframe* kf = met >= 0 ? &run[met] : nullptr;
        const u32 flags = kf ? kf->flags : 0;
        const u16 slot = kf ? slotOf(*kf) : pxd::kLoopSlots - 1;
        const u16 loopCount = kf ? kf->loopCount : 0;
        const bool loopDone = loopCount != 0 && st.loopCounters[slot] + 1 == loopCount;
        st.keyframeFlags = flags;
        if (flags == pxd::kFlagEnd) {
            st.frame = f32(kf->frame);
            break;
        }
        if (flags == pxd::kFlagStop || (flags == pxd::kFlagLoopSkip && loopDone))
            break;
        if (isLoopBack(flags) && !loopDone) {
            st.frame = f32(run[pixieLoopStartBefore(run, u32(met))].frame);
            if (loopCount != 0)
                ++st.loopCounters[slot];
        } else {
            st.frame = pixieClampFrame(st.frame + step);
            if (loopDone)
                st.loopCounters[slot] = 0;
        }
        remaining -= step;
        if (remaining == 0)
            break;
        met = pixieKeyframeAt(run, count, st.frame);
    }
}
