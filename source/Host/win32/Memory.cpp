#include "Host/win32/Memory.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace win32 {
namespace {
std::atomic<int> g_failPages{0};
std::atomic<int> g_livePages{0};
constexpr std::size_t kPrefix = 64; // keeps the mapping's length in front of the block
} // namespace

void* VirtualAlloc(void*, std::size_t size, DWORD, DWORD)
{
    int n = g_failPages.load();
    while (n > 0) {
        if (g_failPages.compare_exchange_weak(n, n - 1))
            return nullptr;
    }
    if (size == 0 || size > SIZE_MAX - kPrefix)
        return nullptr;
    std::size_t total = size + kPrefix;
    void* base = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    std::memcpy(base, &total, sizeof total);
    g_livePages.fetch_add(1);
    return static_cast<char*>(base) + kPrefix;
}

BOOL VirtualFree(void* address, std::size_t, DWORD)
{
    if (!address)
        return FALSE;
    char* base = static_cast<char*>(address) - kPrefix;
    std::size_t total;
    std::memcpy(&total, base, sizeof total);
    munmap(base, total);
    g_livePages.fetch_sub(1);
    return TRUE;
}

} // namespace win32

namespace host::test {
void failNextPageAllocations(int count) { win32::g_failPages.store(count); }
int livePageBlocks() { return win32::g_livePages.load(); }
} // namespace host::test
