#pragma once

#include "Core/Types.h"

// A run of draws between two state commands: list positions first <= i < end,
// sorted at execution by sortType (1-4; any other type leaves the run as recorded).
struct DrawSortRange {
    u32 sortType;
    u32 first;
    u32 end;
};
