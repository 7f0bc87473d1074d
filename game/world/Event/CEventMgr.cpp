/*
 * Owns the triggers and drives their checks along two paths: update steps the automatic ones with
 * no character, and checkVoluntary steps the others with the acting character. findCalledVoluntary
 * then reads the state those checks left behind. findEventInView changes no trigger; it combines
 * direction, distance and the map's sight walls to grade a check point.
 */
#include "world/Event/CEventMgr.h"

#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Services/CWorldAdapter.h"
#include "world/Support/WalkByKey.h"

#include <cmath>

CEventMgr* g_eventMgr = nullptr;

CEventMgr::CEventMgr() { CWorldAdapter::instance().attach(this); }

CEventMgr::~CEventMgr() { CWorldAdapter::instance().detach(this); }

i32 CEventMgr::putEvent()
{
    const i32 id = nextId++;
    events[id] = std::make_shared<CEventDecision>(id);
    return id;
}

std::shared_ptr<CEventDecision> CEventMgr::findEvent(i32 id) const
{
    auto it = events.find(id);
    return it == events.end() ? nullptr : it->second;
}

void CEventMgr::update()
{
    walkByKey(events, [](const std::shared_ptr<CEventDecision>& event) {
        // An automatic check point gets no character here, so isFacing turns it down.
        if (!event->voluntary)
            event->check(nullptr);
        return true;
    });
}

void CEventMgr::checkVoluntary(const std::shared_ptr<CCharacter>& c)
{
    // Returning false ends the walk, so triggers after the one that fired are not stepped.
    walkByKey(events, [&](const std::shared_ptr<CEventDecision>& event) { return !(event->voluntary && event->check(c)); });
}

i32 CEventMgr::findCalledVoluntary() const
{
    // The map is ordered by id, so the lowest fired id wins. Nothing is tested again here.
    for (const auto& entry : events)
        if (entry.second->voluntary == 1 && entry.second->state == kEventFired)
            return entry.first;
    return -1;
}

ViewedEvent CEventMgr::findEventInView(f32 px, f32 py, f32 dx, f32 dy, f32 cosLimit, f32 maxDistance) const
{
    ViewedEvent result;
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    for (const auto& entry : events) {
        const CEventDecision& event = *entry.second;
        // A rearmed check point counts because check lets it fire at once; a rearmed region must
        // be left first.
        const bool viewable = event.state == kEventArmed || event.state == kEventFired ||
                              (event.state == kEventRearmed && event.type == kEventCheckPoint);
        // A check point still at its default of 0 on either axis is passed over.
        if (!viewable || !(event.checkPosition.x > 0.0f) || !(event.checkPosition.y > 0.0f))
            continue;
        const f32 vx = px - dx - event.checkPosition.x;
        const f32 vy = py - dy - event.checkPosition.y;
        const f32 len = std::sqrt(vx * vx + vy * vy);
        const f32 ux = len > 0.0f ? vx / len : vx;
        const f32 uy = len > 0.0f ? vy / len : vy;
        bool done = false;
        // With the player at (100,100), d = (-1,0) and a check point at (201,100), v is (-100,0)
        // and the product is 1: straight ahead.
        if (dx * ux + dy * uy > cosLimit && len < maxDistance) {
            // A later match replaces an earlier one, until one within its own radius ends the
            // loop.
            result.event = entry.second;
            done = len < event.radius;
            result.level = done ? ViewedEvent::kInRadius : ViewedEvent::kInView;
        }
        // The wall test runs from the result's own check point: the level
        // tells whether that trigger is seen with nothing between it and the
        // player.
        if (result.level > ViewedEvent::kNone && map && player) {
            const EventPoint& from = result.event->checkPosition;
            // Only the level is cleared and the event pointer stays set, so callers must go by the
            // level.
            if (map->isHitSightLine(from.x, from.y, player->x, player->y))
                result.level = ViewedEvent::kNone;
        }
        if (done)
            break;
    }
    return result;
}
