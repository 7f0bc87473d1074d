#pragma once
// One cell of the route search's grid: costs, where it lies and how it was reached.

#include "Core/Types.h"
#include "world/Character/RoutePoint.h"

struct RouteCell {
    f32 column = 0.0f;
    f32 row = 0.0f;
    bool operator==(const RouteCell&) const = default;
};

struct RouteNode {
    enum State : u8 {
        kNew = 0,
        kOpen = 1,
        kClosed = 2,
    };

    i32 g = 0; // cost from the start
    i32 h = 0; // estimate to the goal, in cells
    RoutePoint position;
    RouteCell cell;
    u8 state = kNew;
    RouteNode* parent = nullptr;
};
