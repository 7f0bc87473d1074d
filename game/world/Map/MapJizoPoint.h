#pragma once
// A roadside statue of the loaded area (an object record of resource id
// 4007): its statue id and position, read by index by the map menu and the
// statue-warp script functions.

#include "Core/Types.h"

struct MapJizoPoint {
    static constexpr i32 kStatueResourceId = 4007;

    u32 id = 0;
    f32 x = 0.0f;
    f32 y = 0.0f;
    u32 reserved = 0;
};
