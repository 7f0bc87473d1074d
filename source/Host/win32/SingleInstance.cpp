/*
 * Uses a non-blocking exclusive file lock to tell whether another instance is running, and reports
 * the outcome through the calling thread's last error. The handle wraps the locked descriptor,
 * which has to stay open for as long as the instance should count as running.
 */
#include "Host/win32/SingleInstance.h"

#include "Host/win32/Sync.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace host {
namespace {

struct InstanceLock {
    // -1 when another holder has the lock; such a handle has nothing to release.
    int fd;
};

std::string lockFolder()
{
    // An empty variable counts as unset and the next one is tried.
    for (const char* name : {"VW_LOCK_DIR", "XDG_RUNTIME_DIR"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return "/tmp";
}

} // namespace

win32::HANDLE createInstanceMutex(const char* name)
{
    std::string file = name ? name : "";
    // The name is the program's own; still, it names a file and must stay one.
    for (char& c : file)
        if (c == '/' || c == '\0')
            c = '_';
    std::string path = lockFolder() + "/" + file + ".lock";
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        win32::SetLastError(win32::ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Read before close, which may change errno.
        bool held = errno == EWOULDBLOCK;
        ::close(fd);
        if (!held) {
            win32::SetLastError(win32::ERROR_INVALID_HANDLE);
            return nullptr;
        }
        win32::SetLastError(win32::ERROR_ALREADY_EXISTS);
        return new InstanceLock{-1};
    }
    win32::SetLastError(win32::ERROR_SUCCESS);
    return new InstanceLock{fd};
}

void closeInstanceMutex(win32::HANDLE handle)
{
    auto* lock = static_cast<InstanceLock*>(handle);
    if (!lock)
        return;
    // The file itself stays on disk; its existence means nothing, only the lock on it does.
    if (lock->fd >= 0)
        ::close(lock->fd); // closing the descriptor releases the lock
    delete lock;
}

} // namespace host
