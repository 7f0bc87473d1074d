#pragma once

#include "Core/Types.h"

// One queued fill or copy of the async memory service.
struct AsyncMemoryRequest {
    enum Kind : u32 { kFill = 0, kCopy = 1 };

    u32 kind = kFill;
    u32 size = 0;
    void* dst = nullptr;
    const void* src = nullptr; // a copy's source
    u8 fillValue = 0;          // a fill's byte
    u8 freeSource = 0;         // free the source after the copy
    u8 counted = 0;            // counted in the service's pending requests
};
