#pragma once
// The order of draws within a run. Sort types: 1 key1 rising, 2 key1 falling,
// 3 key1 then key2 rising, 4 key1 then key2 falling; equal keys keep their
// recording order (sequence rising). A NaN key goes after every number and
// ties with another NaN, so every type is a total order whatever the keys.

#include "Core/Types.h"

struct DrawCommand;

// Sorts the entries first <= p < last by `sortType`; other types leave them.
void sortDrawRun(DrawCommand** first, DrawCommand** last, u32 sortType);
