#include "Host/host/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <utility>

namespace host {
namespace {

std::atomic<int> g_failWrites{0};

using test::AtomicWriteKillPoint;
std::mutex g_killMutex;
AtomicWriteKillPoint g_killPoint = AtomicWriteKillPoint::None;
std::string g_killFile;

// The kill point armed for this write (None for any other file); taking it disarms it.
AtomicWriteKillPoint takeKillPoint(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_killMutex);
    if (g_killPoint == AtomicWriteKillPoint::None)
        return AtomicWriteKillPoint::None;
    const size_t slash = path.find_last_of('/');
    if (path.substr(slash == std::string::npos ? 0 : slash + 1) != g_killFile)
        return AtomicWriteKillPoint::None;
    return std::exchange(g_killPoint, AtomicWriteKillPoint::None);
}

void killIfAt(AtomicWriteKillPoint armed, AtomicWriteKillPoint here)
{
    if (armed == here && here != AtomicWriteKillPoint::None)
        ::kill(::getpid(), SIGKILL);
}

bool injected()
{
    int n = g_failWrites.load();
    while (n > 0) {
        if (g_failWrites.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

bool writeAll(int fd, const char* p, std::size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncFolderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size, bool failBeforeRename)
{
    const AtomicWriteKillPoint kill = takeKillPoint(path);
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    killIfAt(kill, AtomicWriteKillPoint::AfterOpen);
    const char* bytes = static_cast<const char*>(data);
    const std::size_t half = size / 2;
    bool ok = writeAll(fd, bytes, half);
    killIfAt(kill, AtomicWriteKillPoint::AfterHalf);
    ok = ok && writeAll(fd, bytes + half, size - half) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    killIfAt(kill, AtomicWriteKillPoint::AfterFlush);
    if (!ok || failBeforeRename || injected() || ::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    killIfAt(kill, AtomicWriteKillPoint::AfterRename);
    syncFolderOf(path);
    killIfAt(kill, AtomicWriteKillPoint::AfterFolderFlush);
    return true;
}

} // namespace host

namespace host::test {
void failNextAtomicWrites(int count) { g_failWrites.store(count); }

void killAtAtomicWritePoint(AtomicWriteKillPoint point, const std::string& fileName)
{
    std::lock_guard<std::mutex> lock(g_killMutex);
    g_killPoint = point;
    g_killFile = fileName;
}

bool atomicWriteKillPointNamed(const std::string& name, AtomicWriteKillPoint& point)
{
    static const std::pair<const char*, AtomicWriteKillPoint> kNames[] = {
        {"after-open", AtomicWriteKillPoint::AfterOpen},
        {"after-half", AtomicWriteKillPoint::AfterHalf},
        {"after-flush", AtomicWriteKillPoint::AfterFlush},
        {"after-rename", AtomicWriteKillPoint::AfterRename},
        {"after-folder-flush", AtomicWriteKillPoint::AfterFolderFlush},
    };
    for (const auto& [n, p] : kNames) {
        if (name == n) {
            point = p;
            return true;
        }
    }
    return false;
}
} // namespace host::test
