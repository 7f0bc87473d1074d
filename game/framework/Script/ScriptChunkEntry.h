#pragma once

#include "Core/Types.h"

// One directory entry of the script bundle, read from its 64 bytes: the
// chunk's length, its start within the chunk data area and its name (always
// NUL-terminated: a bundle whose name field lacks the terminator is refused).
struct ScriptChunkEntry {
    static constexpr u32 kRecordSize = 64;
    static constexpr u32 kNameSize = 56;

    u32 size = 0;
    u32 offset = 0;
    char name[kNameSize] = {};
};
