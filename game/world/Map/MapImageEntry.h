#pragma once
// One bank image in use by the area's active sprites: requested, being read,
// or ready with its texture. `refs` counts the sprites that show it.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

class CGraResource;

struct MapImageEntry {
    enum State : i32 { kRequested = 1, kReading = 2, kReady = 4 };

    i32 refs = 0;
    i32 state = kRequested;
    i32 id = -1;
    u8* readBuffer = nullptr; // the compressed file while it is read
    void* pixels = nullptr;   // the copy the texture keeps
    RefPtr<CGraResource> texture;

    MapImageEntry() = default;
    ~MapImageEntry();
    MapImageEntry(const MapImageEntry&) = delete;
    MapImageEntry& operator=(const MapImageEntry&) = delete;
};
