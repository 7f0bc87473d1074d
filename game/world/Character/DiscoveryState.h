#pragma once
// An enemy's sight state.

#include "Core/Types.h"

enum DiscoveryState : i32 {
    kDiscoveryNone = 0,
    kDiscoveryFound = 1,
    kDiscoveryLost = 2,
};
