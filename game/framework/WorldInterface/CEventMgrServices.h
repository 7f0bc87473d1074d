#pragma once
// The event records as the framework touches them: the cut-scene machinery
// consumes and re-arms the record that triggers a demo, and a demo's end
// erases its record. The world's event manager implements this and registers
// itself in g_worldServices.

#include "Core/Types.h"

class CEventDecision;

// Event states the cut-scene machinery moves between.
enum EventState : i32 {
    kEventInactive = 0,
    kEventArmed = 1,
    kEventFired = 2,
    kEventConsumed = 3,
    kEventRearmed = 4, // a consumed record of a repeating event
};

class CEventMgrServices {
public:
    virtual ~CEventMgrServices() = default;

    virtual i32 eventId(const CEventDecision& event) = 0;
    virtual i32 eventState(const CEventDecision& event) = 0;
    virtual void setEventState(CEventDecision& event, i32 state) = 0;
    virtual u8 eventRepeat(const CEventDecision& event) = 0;
    virtual void setEventRepeat(CEventDecision& event, u8 repeat) = 0;

    // Erases the record of that id from the event map; nothing when absent.
    virtual void eraseEvent(i32 id) = 0;
};
