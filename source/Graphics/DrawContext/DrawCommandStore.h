#pragma once

#include "Graphics/DrawContext/DrawCommand.h"
#include "Graphics/DrawContext/DrawSortRange.h"

#include <vector>

// The recorded list of one frame with its sort runs.
struct DrawCommandStore {
    u32 passOpen = 0; // 1 between a pass begin and its end
    std::vector<DrawCommand> commands;
    std::vector<DrawSortRange> ranges;
    u32 rangeFirst = 0; // list position where the open run began
};
