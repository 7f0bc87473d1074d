#pragma once

#include "Core/Types.h"

// One directory record of a memory pack (48 bytes in the file).
struct MemPackEntry {
    // Zero-padded, lower case.
    char name[40];
    u32 size;
    // From the start of the pack file.
    u32 offset;
};
