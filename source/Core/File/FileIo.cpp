/*
 * Resolves paths through GameFolderIndex before opening or querying a file, and hands descriptor
 * calls straight to the crt layer, with the position passed on each read and write.
 */
#include "Core/File/FileIo.h"

#include "Core/File/GameFolderIndex.h"
#include "Host/crt/FileIo.h"

#include <string>

int fileOpen(const char* path, int flags, int permission)
{
    if (!path)
        return -1;
    std::string resolved = GameFolderIndex::instance().resolve(path);
    return crt::_open(resolved.c_str(), flags, permission);
}

void fileClose(int fd) { crt::_close(fd); }

int fileStat(const char* path, FileStat* out)
{
    if (!path)
        return -1;
    std::string resolved = GameFolderIndex::instance().resolve(path);
    crt::Stat64 st;
    if (crt::_stat64(resolved.c_str(), &st) != 0)
        return -1;
    // A failed query has already returned with the caller's struct untouched; a null pointer asks
    // only whether the file exists.
    if (out) {
        out->size = st.size;
        out->regular = st.regular;
    }
    return 0;
}

i64 fileReadAt(int fd, void* buffer, u64 size, u64 position) { return crt::readAt(fd, buffer, size, position); }

i64 fileWriteAt(int fd, const void* buffer, u64 size, u64 position)
{
    return crt::writeAt(fd, buffer, size, position);
}
