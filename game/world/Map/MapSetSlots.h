#pragma once
// How many of a placement set's eight slots each pass filled: the set pass
// from slot 0 up, the set-item pass from slot 7 down, so neither takes away
// what the other placed and together they never pass the eighth slot.

#include "Core/Types.h"

struct MapSetSlots {
    u8 objects = 0;
    u8 items = 0;
};
