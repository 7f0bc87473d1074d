#pragma once
// Every event trigger of the running map by id. The play step tests the
// triggers that fire by themselves; the player's action tests the voluntary
// ones; the interaction pass asks which check point lies in view. Ids only
// count up, also across map changes. Main thread only.

#include "Core/Types.h"
#include "world/Event/CEventDecision.h"
#include "world/Event/ViewedEvent.h"

#include <map>
#include <memory>

class CEventMgr {
public:
    // Registers itself with the framework's view of the world.
    CEventMgr();
    ~CEventMgr();
    CEventMgr(const CEventMgr&) = delete;
    CEventMgr& operator=(const CEventMgr&) = delete;

    i32 putEvent();
    std::shared_ptr<CEventDecision> findEvent(i32 id) const;
    void erase(i32 id) { events.erase(id); }
    // The map change: every trigger goes, the next id keeps counting.
    void clear() { events.clear(); }

    // Every trigger that fires by itself, with no character.
    void update();
    // The voluntary triggers with the acting character, up to the first that fires.
    void checkVoluntary(const std::shared_ptr<CCharacter>& c);
    // The first voluntary trigger that was called; -1 when none.
    i32 findCalledVoluntary() const;
    // The check point ahead of `d` from `p`: d is the light's vector turned
    // round, so p - d - checkPosition points back along it.
    ViewedEvent findEventInView(f32 px, f32 py, f32 dx, f32 dy, f32 cosLimit, f32 maxDistance) const;

    i32 nextId = 0;
    std::map<i32, std::shared_ptr<CEventDecision>> events;
};

extern CEventMgr* g_eventMgr;
