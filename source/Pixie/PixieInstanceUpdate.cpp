// The update phase of an instance: the keyframe met at the start of the step,
// the part-tree evaluation of the current frame, then the advance of the
// frame with the timeline's loop, stop and end rules.

#include "Pixie/PixieInstance.h"

#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieEvaluate.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixiePartOrder.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieSystem.h"
#include "Pixie/PixieTimeline.h"

#include <algorithm>
#include <new>

namespace {
constexpr i32 kDefaultPartCapacity = 256;
} // namespace

bool PixieInstance::beginFrameArrays()
{
    const i32 capacity = animation->partCount ? i32(std::min<u32>(animation->partCount, 0xFFFF)) + 1
                                              : kDefaultPartCapacity;
    parts = static_cast<PixiePartState**>(
        pixieScratchAllocB(kPixieScratchAlign, u32(capacity * sizeof(PixiePartState*))));
    nodes = static_cast<PixieDrawNode**>(pixieScratchAllocB(kPixieScratchAlign, u32(capacity * sizeof(PixieDrawNode*))));
    auto* root = static_cast<PixieDrawNode*>(pixieScratchAllocB(kPixieScratchAlign, sizeof(PixieDrawNode)));
    if (!parts || !nodes || !root) {
        // No scratch left this frame: the instance shows nothing until the next one.
        parts = nullptr;
        nodes = nullptr;
        partCapacity = nodeCapacity = 0;
        return false;
    }
    partCapacity = nodeCapacity = capacity;
    new (root) PixieDrawNode();
    PixieNodeKey key;
    key.frame = frame;
    key.x = x;
    key.y = y;
    key.scaleX = scaleX;
    key.scaleY = scaleY;
    key.rotation = rotation;
    for (u32& c : key.colours)
        c = colour;
    root->keyA = key;
    root->keyB = key;
    root->currentFrame = frame;
    root->world[0] = root->world[5] = root->world[10] = root->world[15] = 1.0f;
    nodes[0] = root;
    nodeCount = 1;
    return true;
}

void PixieInstance::meetKeyframe(i32 index)
{
    m_eventKeyframe = index;
    if (index < 0) {
        eventFlags = 0;
        m_loopSlot = pxd::kLoopSlots - 1;
        m_loopCount = 0;
        return;
    }
    const PixieKeyframe& k = object->keyframes[animation->firstKeyframe + u32(index)];
    eventFlags = k.flags;
    // The reader keeps slots within the eight counters; the bound stays for safety.
    m_loopSlot = std::min<u16>(k.loopSlot, pxd::kLoopSlots - 1);
    m_loopCount = k.loopCount;
}

void PixieInstance::update()
{
    m_partsFrame = g_pixieFrameNumber;
    m_partsMade = true;
    partCount = 0;
    nodeCount = 0;
    // The locators are brought up to date by the list building that follows;
    // an instance that makes no parts has none.
    if (!enabled || !animation) {
        locators.clear();
        return;
    }
    updated = 1;
    if (autoContinue)
        continueOnce = 1;
    frame = pixieClampFrame(frame);
    const f32 keptSpeed = speed;
    const f32 ownSpeed = pixieSaneSpeed(speed);
    meetKeyframe(pixieStartKeyframe(
        object->keyframes + animation->firstKeyframe, animation->keyframeCount, frame, ownSpeed));
    // The geometry of a frame is made before the frame advances.
    if (beginFrameArrays())
        pixieEvaluateParts(*this);
    const f32 effective = (control & kPixiePauseBits) ? 0.0f : pixieSaneSpeed(ownSpeed * g_pixieTimeScale);
    previousFrame = frame;
    advancePlayback(effective);
    // Neither the time scale nor a pause changes the stored speed.
    speed = keptSpeed;
    if (ownerDriven)
        buildDrawList();
}

void PixieInstance::remakeParts()
{
    m_partsFrame = g_pixieFrameNumber;
    partCount = 0;
    nodeCount = 0;
    if (!enabled || !animation)
        return;
    frame = pixieClampFrame(frame);
    // The pose of the current frame, as the next update would make it; the
    // locators and regions stay those of the last list building.
    if (beginFrameArrays()) {
        pixieEvaluateParts(*this, false);
        pixieSortPartsByPriority(parts, partCount);
    }
}

void PixieInstance::advancePlayback(f32 remaining)
{
    const PixieKeyframe* run = object->keyframes + animation->firstKeyframe;
    const u32 count = animation->keyframeCount;
    for (u32 steps = 0; remaining != 0 && steps < kPixieMaxStepsPerUpdate; ++steps) {
        f32 step = std::min(remaining, 1.0f);
        if (count == 0)
            break;
        const bool loopDone = m_loopCount != 0 && loopCounters[m_loopSlot] + 1 == m_loopCount;
        const PixieKeyframe* met = m_eventKeyframe >= 0 ? &run[m_eventKeyframe] : nullptr;
        bool moveOn = true;
        if (eventFlags == pxd::kFlagEnd) {
            stopped = ended = 1;
            frame = f32(met->frame);
            break;
        }
        if (eventFlags == pxd::kFlagStop) {
            if (!continueOnce) {
                stopped = 1;
                frame = f32(met->frame);
                break;
            }
            continueOnce = 0;
        } else if ((eventFlags == pxd::kFlagLoopBack || eventFlags == pxd::kFlagLoopSkip) && !loopDone
            && !continueOnce) {
            frame = f32(run[pixieLoopStartBefore(run, u32(m_eventKeyframe))].frame);
            if (m_loopCount != 0)
                ++loopCounters[m_loopSlot];
            ended = 0;
            moveOn = false;
        }
        if (moveOn) {
            if (eventFlags & pxd::kFlagLoopSkip) {
                frame = f32(met->frame) + 1.0f;
                continueOnce = 0;
                remaining -= step;
                step = 0;
            }
            stopped = ended = 0;
            frame = pixieClampFrame(frame + step);
            if (loopDone)
                loopCounters[m_loopSlot] = 0;
        }
        remaining -= step;
        if (remaining == 0)
            break;
        meetKeyframe(pixieKeyframeAt(run, count, frame));
    }
}
