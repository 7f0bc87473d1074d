#include "Pixie/PixieInstance.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"
#include "Graphics/CShaderProgram.h"
#include "Pixie/PixieDrawNode.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieRegionPool.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieScratch.h"

#include <algorithm>
#include <cstring>
#include <new>

f32 g_pixieTimeScale = 1.0f;

namespace {
constexpr i32 kDefaultPartCapacity = 256;
constexpr u8 kMaxMaskedRegion = 15;
} // namespace

PixieInstance::PixieInstance()
{
    void* block = jn::memory::alloc(sizeof(PixieRegionNode), alignof(PixieRegionNode));
    if (block)
        regionHead = new (block) PixieRegionNode();
}

PixieInstance::~PixieInstance()
{
    if (g_pixieRegionPool)
        g_pixieRegionPool->giveList(regionHead);
    jn::memory::free(regionHead);
}

void PixieInstance::addRef() { ++refCount; }

void PixieInstance::release()
{
    if (refCount <= 0)
        return;
    if (--refCount == 0 && manager)
        manager->returnInstance(this);
}

void PixieInstance::reset()
{
    eventCallback = nullptr;
    setAnimation(0, false);
    animation = nullptr;
    animationId = 0;
    object = nullptr;
    eventFlags = 0;
    frame = previousFrame = 0;
    speed = 1.0f;
    continueOnce = autoContinue = 0;
    control = 0;
    enabled = 1;
    stopped = ended = 0;
    updated = 0;
    x = y = depth = rotation = 0;
    scaleX = scaleY = 1.0f;
    colour = 0xFFFFFFFFu;
    variantChoices.clear();
    locators.clear();
    partFilterTextures.clear();
    partPrograms.clear();
    std::memset(loopCounters, 0, sizeof loopCounters);
    partCount = nodeCount = 0;
    parts = nullptr;
    nodes = nullptr;
    partCapacity = nodeCapacity = 0;
    nestedStates.clear();
    nestedKey = 0;
    ownerDriven = 0;
    if (g_pixieRegionPool)
        g_pixieRegionPool->giveList(regionHead);
    else if (regionHead)
        regionHead->regionMask = 0;
    objectHolder.reset();
    drawContext = nullptr;
}

void PixieInstance::setResource(i32 id, u64 objectKey)
{
    resourceId = id;
    PixieResource* resource = manager ? manager->findResource(id) : nullptr;
    object = resource ? resource->findObject(objectKey) : nullptr;
    setAnimation(0, false);
    animation = nullptr;
    animationId = 0;
    std::shared_ptr<PixieElementHolder> holder;
    if (manager)
        manager->acquireElement(&holder, id, object);
    objectHolder = std::move(holder);
}

void PixieInstance::setAnimation(u16 number, bool keepFrame)
{
    nestedStates.clear();
    continueOnce = stopped = ended = 0;
    std::memset(loopCounters, 0, sizeof loopCounters);
    const PixieAnimation* found = object ? object->findAnimation(number) : nullptr;
    if (!found) {
        animation = nullptr;
        animationId = 0;
        frame = 0;
        return;
    }
    animation = found;
    animationId = number;
    if (!keepFrame) {
        frame = 0;
        return;
    }
    // The frame within one pass of the timeline, in whole frames.
    if (found->keyframeCount == 0)
        return;
    const u32 last = object->keyframes[found->firstKeyframe + found->keyframeCount - 1].frame;
    if (last == 0)
        return;
    const u32 whole = !(frame > 0) ? 0u : frame >= 4294967040.0f ? 0xFFFFFF00u : u32(frame);
    frame = f32(whole % last);
}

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
    nodes[0] = root;
    nodeCount = 1;
    return true;
}

// Playback: the keyframe met at the start of this step, with its flags, loop
// slot and loop count. Filled in with the timeline rules.
void PixieInstance::findEventKeyframe() {}

// Evaluation: walks the object's part tree for the current frame, makes the
// nodes and listed parts, then the transforms and the geometry. Filled in
// with the part-tree evaluation.
void PixieInstance::evaluateParts() {}

// Playback: moves the frame on by the effective speed in steps of at most one
// frame, with the stop, end and loop rules. Filled in with the timeline rules.
void PixieInstance::advancePlayback(f32) {}

void PixieInstance::update()
{
    locators.clear();
    partCount = 0;
    nodeCount = 0;
    if (!enabled || !animation)
        return;
    updated = 1;
    if (autoContinue)
        continueOnce = 1;
    findEventKeyframe();
    // The geometry of a frame is made before the frame advances.
    if (beginFrameArrays())
        evaluateParts();
    const f32 keptSpeed = speed;
    const f32 effective = (control & kPixiePauseBits) ? 0.0f : speed * g_pixieTimeScale;
    previousFrame = frame;
    advancePlayback(effective);
    speed = keptSpeed;
    if (ownerDriven)
        buildDrawList();
}

void PixieInstance::buildDrawList()
{
    if (!updated && !(control & kPixieChangeBits))
        return;
    control &= u8(~kPixieChangeBits);
    updated = 0;
    locators.clear();
    if (g_pixieRegionPool)
        g_pixieRegionPool->giveList(regionHead);
    // Stable by priority; an insertion sort keeps the frame free of heap work.
    for (i32 i = 1; i < partCount; ++i) {
        PixiePartState* p = parts[i];
        i32 j = i - 1;
        for (; j >= 0 && parts[j]->priority > p->priority; --j)
            parts[j + 1] = parts[j];
        parts[j + 1] = p;
    }
    for (i32 i = 0; i < partCount; ++i) {
        const PixiePartState* p = parts[i];
        const u8 kind = p->keyframe ? p->keyframe->regionKind : 0;
        if (kind != 0 && regionHead && g_pixieRegionPool) {
            if (PixieRegionNode* r = g_pixieRegionPool->take()) {
                r->originX = p->originX;
                r->originY = p->originY;
                std::memcpy(r->corners, p->region, sizeof r->corners);
                r->regionIndex = i8(p->keyframe->regionIndex);
                r->regionKind = i8(kind);
                r->prev = regionHead;
                r->next = regionHead->next;
                if (r->next)
                    r->next->prev = r;
                regionHead->next = r;
                if (p->keyframe->regionIndex <= kMaxMaskedRegion)
                    regionHead->regionMask |= u16(1u << p->keyframe->regionIndex);
            }
        }
        if (p->name)
            locators[p->name] = PixieLocator{p->originX, p->originY, p->originDepth};
    }
}
