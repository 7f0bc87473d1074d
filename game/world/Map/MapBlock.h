#pragma once
// One resident 256-pixel block: requested, being read, or ready with its
// texture. Its data buffer (8 free bytes, the 16 hit cells, then the
// compressed image while it is read) stays for the hit cells.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"

class CGraResource;

struct MapBlock {
    enum State : i32 { kRequested = 1, kReading = 2, kReady = 4 };
    static constexpr u32 kHeadSize = 8;
    static constexpr u32 kCellsOffset = 8;
    // The head and the 16 hit cells before the image.
    static constexpr u32 kDataPrefix = 584;

    i32 x = 0;
    i32 y = 0;
    i32 state = kRequested;
    u8* data = nullptr;
    RefPtr<CGraResource> texture;

    MapBlock() = default;
    ~MapBlock();
    MapBlock(const MapBlock&) = delete;
    MapBlock& operator=(const MapBlock&) = delete;
};
