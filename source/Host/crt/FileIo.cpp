/*
 * Maps the runtime's file calls onto POSIX descriptors and adds positioned reads and writes that
 * loop until the request is met. Failures come back as -1, and an open, read or write interrupted
 * by a signal is repeated.
 */
#include "Host/crt/FileIo.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace crt {

namespace {

// The text and binary flags have no counterpart here and are dropped.
int posixFlags(int flags)
{
    int out = O_CLOEXEC;
    // Access is a field of two bits: 0 means read only, and both bits set together also end up as
    // read only.
    switch (flags & (_O_WRONLY | _O_RDWR)) {
    case _O_WRONLY: out |= O_WRONLY; break;
    case _O_RDWR: out |= O_RDWR; break;
    default: out |= O_RDONLY; break;
    }
    if (flags & _O_APPEND)
        out |= O_APPEND;
    if (flags & _O_CREAT)
        out |= O_CREAT;
    if (flags & _O_TRUNC)
        out |= O_TRUNC;
    if (flags & _O_EXCL)
        out |= O_EXCL;
    return out;
}

} // namespace

int _open(const char* path, int flags, int permission)
{
    if (!path)
        return -1;
    int fd;
    do {
        fd = ::open(path, posixFlags(flags), static_cast<mode_t>(permission));
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int _close(int fd) { return fd < 0 ? -1 : ::close(fd); }

int _stat64(const char* path, Stat64* out)
{
    struct stat st {};
    if (!path || ::stat(path, &st) != 0)
        return -1;
    // A null `out` makes this a plain existence test.
    if (out) {
        out->size = static_cast<std::uint64_t>(st.st_size);
        out->regular = S_ISREG(st.st_mode);
        out->directory = S_ISDIR(st.st_mode);
    }
    return 0;
}

std::int64_t readAt(int fd, void* buffer, std::uint64_t size, std::uint64_t position)
{
    if (fd < 0 || (size > 0 && !buffer))
        return -1;
    std::uint64_t done = 0;
    while (done < size) {
        // With 100 of 300 bytes done from position 1000, the next call asks for 200 bytes at 1100.
        ssize_t n = ::pread(fd, static_cast<char*>(buffer) + done, static_cast<size_t>(size - done),
            static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

std::int64_t writeAt(int fd, const void* buffer, std::uint64_t size, std::uint64_t position)
{
    if (fd < 0 || (size > 0 && !buffer))
        return -1;
    std::uint64_t done = 0;
    while (done < size) {
        ssize_t n = ::pwrite(fd, static_cast<const char*>(buffer) + done, static_cast<size_t>(size - done),
            static_cast<off_t>(position + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // Retrying a write that makes no progress could loop forever, so it fails; in readAt zero
        // means the end of the file.
        if (n == 0)
            return -1;
        done += static_cast<std::uint64_t>(n);
    }
    return static_cast<std::int64_t>(done);
}

} // namespace crt
