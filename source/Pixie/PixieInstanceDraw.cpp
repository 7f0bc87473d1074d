// The draw of an instance on the main thread: the events that playback passed
// since the last update, then one draw per listed part.

#include "Pixie/PixieInstance.h"

#include "Pixie/PixieObjectElement.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

struct PendingEvent {
    u32 frame;
    i32 keyframeIndex;
};

// The event-carrying part keyframes whose frame lies in (after, upTo] or,
// with `from` set, in [from, upTo]; by ascending frame, table order kept.
void collect(const PixieObjectElement& o, double after, double upTo, bool inclusiveFrom,
    std::vector<PendingEvent>& out)
{
    out.clear();
    for (u32 i = 0; i < o.partKeyframeCount; ++i) {
        const PixiePartKeyframe& k = o.partKeyframes[i];
        if (k.event < 0)
            continue;
        const double f = k.frame;
        const bool lowOk = inclusiveFrom ? f >= after : f > after;
        if (lowOk && f <= upTo)
            out.push_back({k.frame, i32(i)});
    }
    std::stable_sort(out.begin(), out.end(),
        [](const PendingEvent& a, const PendingEvent& b) { return a.frame < b.frame; });
}

} // namespace

void PixieInstance::fireEvents()
{
    if (!eventCallback || !object || !object->eventArea)
        return;
    const double from = previousFrame;
    const double to = frame;
    // The callback may re-animate or even release the instance, so what the
    // batch needs is kept aside (the object lives as long as its resource).
    const PixieObjectElement* const o = object;
    std::vector<PendingEvent> batch;
    auto fire = [&] {
        if (batch.empty())
            return;
        const auto callback = eventCallback;
        for (const PendingEvent& e : batch) {
            const PixiePartKeyframe& k = o->partKeyframes[e.keyframeIndex];
            callback(PixieEvent{o->eventArea + k.event, e.keyframeIndex, this});
        }
    };
    if (from <= to) {
        collect(*o, from, to, false, batch);
        fire();
        return;
    }
    // Playback wrapped: the rest of the timeline up to the keyframe at or after
    // where it was, then the start of the timeline up to where it is.
    const double whole = std::floor(to);
    const double wholeBefore = std::floor(from);
    double lo = -1, hi = -1;
    for (u32 i = 0; i < o->keyframeCount; ++i) {
        const double f = o->keyframes[i].frame;
        if (f <= whole && f > lo)
            lo = f;
        if (f >= wholeBefore && (hi < 0 || f < hi))
            hi = f;
    }
    if (lo < 0)
        lo = 0;
    if (hi < 0)
        hi = double(std::numeric_limits<u32>::max());
    collect(*o, from, hi, false, batch);
    fire();
    collect(*o, lo, to, true, batch);
    fire();
}

void PixieInstance::draw(i32)
{
    if ((colour >> 24) == 0)
        return;
    fireEvents();
    if (!drawContext)
        return;
    // An instance its owner left frozen keeps the list of its last update,
    // in scratch that the frame arena hands out again a few frames on: the
    // list is made again rather than read from reused memory, so the instance
    // still shows its pose where it stands.
    if (m_partsMade && m_partsFrame != g_pixieFrameNumber)
        remakeParts();
    if (!parts)
        return;
    for (i32 i = 0; i < partCount; ++i)
        drawPart(parts[i]);
}
