#pragma once
// The thin wrappers the request executor calls for plain file I/O. Paths under
// the game folder are matched without regard to case (see GameFolderIndex).

#include "Core/Types.h"

struct FileStat {
    u64 size = 0;
    bool regular = false;
};

// A descriptor or -1.
int fileOpen(const char* path, int flags, int permission);
void fileClose(int fd);
// 0 when the file exists.
int fileStat(const char* path, FileStat* out);
// The count read (0 at or past the end, short only at the end), or -1.
i64 fileReadAt(int fd, void* buffer, u64 size, u64 position);
// The count written, or -1.
i64 fileWriteAt(int fd, const void* buffer, u64 size, u64 position);
