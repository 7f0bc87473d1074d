#pragma once
// One event trigger: a condition that scripts and map placements set up and
// then poll (a region entered, a check point faced, a flag set, an item
// owned). The event manager holds it by id and steps its state.

#include "Core/Types.h"
#include "framework/WorldInterface/CEventMgrServices.h"

#include <memory>
#include <vector>

class CCharacter;

// What a trigger tests.
enum EventDecisionType : i32 {
    kEventRegionAnyActor = 0,
    kEventRegionTarget = 1,
    kEventCheckPoint = 2,
    kEventFlag = 3,
    kEventItem = 4,
};

struct EventPoint {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
};

class CEventDecision {
public:
    explicit CEventDecision(i32 eventId) : id(eventId) {}

    // The test of the type and the step of the state; c may be empty.
    bool check(const std::shared_ptr<CCharacter>& c);
    bool areFlagsSet() const;
    void setTargetCharacter(std::weak_ptr<CCharacter> character) { target = std::move(character); }

    // Any player, then any enemy, inside the region.
    bool isAnyActorInside() const;
    bool isInside(const CCharacter& c) const;
    // The character stands within the radius and faces the check point.
    bool isFacing(const std::shared_ptr<CCharacter>& c) const;

    i32 id;
    i32 type = -1;
    i32 state = kEventInactive;
    i32 flagOrItem = -1;
    std::vector<EventPoint> region;
    std::weak_ptr<CCharacter> target;
    EventPoint checkPosition;
    f32 radius = -1.0f;
    u8 voluntary = 0;
    u8 repeat = 0;
    i32 conditionFlags[3] = {-1, -1, -1};

private:
    // The test of the type alone, without the state step.
    bool test(const std::shared_ptr<CCharacter>& c) const;
};
