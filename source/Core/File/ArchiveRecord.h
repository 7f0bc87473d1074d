#pragma once

#include "Core/Types.h"

#include <string>
#include <vector>

// One mounted archive of the file manager's archive index. Nothing in the game
// mounts an archive; the lookup is kept complete for the day one is.
struct ArchiveEntry {
    // Hashed index: FileMgr::hashName of the lower-cased name, and where the name
    // sits in the name table.
    u64 key = 0;
    u32 nameOffset = 0;
    // Named index: the name itself (at most 40 characters).
    char name[40] = {};
    // 0 when the entry is stored plain.
    u32 unpackedSize = 0;
    u32 storedSize = 0;
    u64 dataOffset = 0;
};

struct ArchiveRecord {
    enum Kind : u32 { Hashed = 0, Named = 1 };
    Kind kind = Hashed;
    int fd = -1;
    // Sorted by (high word, low word) of the key for a hashed index, by name for a named one.
    std::vector<ArchiveEntry> entries;
    std::vector<char> nameTable;
};
