/*
 * Covers an instance's life cycle and the choice of what it plays. Order matters: setResource
 * binds the object, and only then can setAnimation look a number up in it; binding leaves no
 * animation selected, and update makes no parts until one is. Binding and reset both go through
 * setAnimation, which also clears loop counters, stop flags and nested playback. Lookups go
 * through the manager, so without one the object stays null.
 */
#include "Pixie/PixieInstance.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraResource.h"
#include "Graphics/CShaderProgram.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieRegionPool.h"
#include "Pixie/PixieResource.h"
#include "Pixie/PixieTextureElement.h"
#include "Pixie/PixieTimeline.h"
#include "Pixie/PixieVariantSetElement.h"

#include <algorithm>
#include <cstring>
#include <new>

f32 g_pixieTimeScale = 1.0f;

PixieInstance::PixieInstance()
{
    void* block = jn::memory::alloc(sizeof(PixieRegionNode), alignof(PixieRegionNode));
    // When the allocation fails, regionHead stays null and list building leaves regions out.
    if (block)
        regionHead = new (block) PixieRegionNode();
}

PixieInstance::~PixieInstance()
{
    if (g_pixieRegionPool)
        g_pixieRegionPool->giveList(regionHead);
    // The head comes from the constructor's own allocation, so it is freed here after its list is
    // given back.
    jn::memory::free(regionHead);
}

void PixieInstance::addRef() { ++refCount; }

void PixieInstance::release()
{
    // A surplus release is ignored, so the count stays at zero and the instance is not returned
    // twice.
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
    // Keeps draw from remaking parts before the next update has run.
    m_partsMade = false;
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
    // The call above may have found an animation numbered 0 in the new object, so the selection is
    // cleared explicitly.
    animation = nullptr;
    animationId = 0;
    std::shared_ptr<PixieElementHolder> holder;
    if (manager)
        manager->acquireElement(&holder, id, object);
    // The previous holder is let go only here, after the new one was acquired.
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
    // The empty-run check above keeps this index inside the run. With a last keyframe at 30, frame
    // 75 becomes 15 and frame 30 becomes 0.
    const u32 last = object->keyframes[found->firstKeyframe + found->keyframeCount - 1].frame;
    if (last == 0)
        return;
    frame = f32(pixieWholeFrame(frame) % last);
}


void PixieInstance::setFrame(u32 f) { frame = pixieClampFrame(f32(f)); }

void PixieInstance::setFrameF(f32 f) { frame = pixieClampFrame(f); }

void PixieInstance::requestVariantTextures(u8 request)
{
    if (!manager)
        return;
    for (const auto& [setKey, choice] : variantChoices) {
        PixieElement* e = manager->findElement(resourceId, setKey);
        // The kind must be checked before the downcast below; keys that name no variant set are
        // skipped.
        if (!e || !e->isVariantSet())
            continue;
        const PixieVariantEntry* entry = static_cast<PixieVariantSetElement*>(e)->find(choice);
        PixieElement* chosen = entry ? manager->getElement(resourceId, entry->element) : nullptr;
        if (chosen && chosen->isTexture())
            chosen->request(request);
    }
}
