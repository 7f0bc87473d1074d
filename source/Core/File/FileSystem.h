#pragma once

#include "Core/Types.h"

struct FileSystemConfig {
    u32 handleCount = 1024;
    i32 archiveSetId = 1;
    u32 reserved = 0;
};

// Creates the deferred-free list, the file manager (started at once) and the
// file cache. Returns 0.
i32 fileSystemInit(const FileSystemConfig* config);
// Once per frame: executes ring 1, recycles released handles, flips the
// deferred-free list.
void fileSystemUpdate();
// Deletes the file cache, the file manager (joining its checker thread) and
// the deferred-free list. Returns 0.
i32 fileSystemShutdown();
