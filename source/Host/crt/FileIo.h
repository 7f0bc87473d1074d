#pragma once
// The C runtime's low-level file calls as the file layer uses them, over POSIX.
// Open flags keep the runtime's numeric values; there is no text mode here,
// every file is binary.

#include <cstdint>

namespace crt {

constexpr int _O_RDONLY = 0x0000;
constexpr int _O_WRONLY = 0x0001;
constexpr int _O_RDWR = 0x0002;
constexpr int _O_APPEND = 0x0008;
constexpr int _O_CREAT = 0x0100;
constexpr int _O_TRUNC = 0x0200;
constexpr int _O_EXCL = 0x0400;
constexpr int _O_TEXT = 0x4000;
constexpr int _O_BINARY = 0x8000;

// Permission bits of a file created by _open: read and write for the owner,
// read for everyone else, as narrowed by the process's umask.
constexpr int kCreatePermission = 0644;

struct Stat64 {
    std::uint64_t size = 0;
    bool regular = false;
    bool directory = false;
};

// A descriptor, or -1.
int _open(const char* path, int flags, int permission);
int _close(int fd);
// 0 when the path exists.
int _stat64(const char* path, Stat64* out);

// Reads up to `size` bytes at `position` without moving any shared file
// position, retrying interrupted and partial reads until `size` bytes are in or
// the end of the file is reached. The count read (0 at or past the end), or -1.
std::int64_t readAt(int fd, void* buffer, std::uint64_t size, std::uint64_t position);
// Writes `size` bytes at `position`, retrying partial writes. The count written, or -1.
std::int64_t writeAt(int fd, const void* buffer, std::uint64_t size, std::uint64_t position);

} // namespace crt
