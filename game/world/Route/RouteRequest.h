#pragma once
// A route wanted from a start to a goal; made and owned by its requester,
// which the search holds weakly and calls back when it has ended.

#include "Core/Types.h"
#include "world/Character/RoutePoint.h"
#include "world/Route/RouteNode.h"

#include <functional>

struct RouteRequest {
    // The goal's node when found (follow its parents back to the start);
    // left as it was when the search fails.
    RouteNode* result = nullptr;
    u8 started = 0;
    RoutePoint start;
    RoutePoint goal;
    RouteCell startCell;
    // The search may move it off a blocked goal; the goal point stays.
    RouteCell goalCell;
    std::function<void()> completion;
};
