#pragma once

#include "Core/Types.h"

// Where a resource is on its way from request to use. A new object holds
// kResourceNone until it is registered.
enum ResourceState : i32 {
    kResourceNone = 0,
    kResourceRequested = 1,
    kResourceReading = 2,
    kResourceQueued = 3,       // waiting for the decode thread
    kResourceDecompressed = 4, // decoded, not yet handed to onLoaded
    kResourceReady = 5,        // onLoaded done
    // The file could not be opened or read, its stream or content was refused,
    // or its name does not fit: it will never be ready. Users that poll for
    // kResourceReady (or `loaded`) check this too, so they stop waiting.
    kResourceFailed = 6,
};
