#include "Core/Memory/juniper/jnMemory.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/win32/Memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace jn::memory {
namespace {

// The record directly below every returned pointer: the raw pointer at full
// width, the requested size and alignment, and the from-pages flag. Each field
// is written and read in place with its own memcpy (at small alignments the
// header need not be aligned): gathering the fields into a struct on the
// stack and copying it whole stalls the load that reads it back, which cost
// as much as malloc itself.
constexpr u64 kHeaderSize = 32;
constexpr u64 kRawAt = 0;
constexpr u64 kSizeAt = 8;
constexpr u64 kAlignAt = 12;
constexpr u64 kFromPagesAt = 16;

char* headerOf(const void* p) { return const_cast<char*>(static_cast<const char*>(p)) - kHeaderSize; }

void* rawOf(const void* p)
{
    void* raw;
    std::memcpy(&raw, headerOf(p) + kRawAt, sizeof raw);
    return raw;
}

bool fromPagesOf(const void* p) { return headerOf(p)[kFromPagesAt] != 0; }

std::atomic<int> g_failHeap{0};

bool heapFailureInjected()
{
    int n = g_failHeap.load(std::memory_order_relaxed);
    while (n > 0) {
        if (g_failHeap.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

// The largest multiple of align not above raw + align + kHeaderSize - 1: at
// least kHeaderSize bytes below it, and p + size stays inside the block.
void* place(void* raw, u32 size, u32 align, u8 fromPages)
{
    uintptr_t base = reinterpret_cast<uintptr_t>(raw) + kHeaderSize;
    auto* p = reinterpret_cast<void*>((base + align - 1) & ~static_cast<uintptr_t>(align - 1));
    char* h = headerOf(p);
    std::memcpy(h + kRawAt, &raw, sizeof raw);
    std::memcpy(h + kSizeAt, &size, sizeof size);
    std::memcpy(h + kAlignAt, &align, sizeof align);
    h[kFromPagesAt] = char(fromPages);
    return p;
}

// Kept out of alloc so that the heap path saves only what it needs across malloc.
[[gnu::noinline]] void* allocFromPages(u32 size, u32 align, u64 total)
{
    void* raw = win32::VirtualAlloc(nullptr, static_cast<size_t>(total), win32::MEM_COMMIT | win32::MEM_RESERVE,
        win32::PAGE_READWRITE);
    if (!raw) {
        jn::base::print(2, "source\\Core\\Memory\\juniper\\jnMemory", 98, "jn::memory::alloc", "alloc failed!", true);
        return nullptr;
    }
    return place(raw, size, align, 1);
}

} // namespace

u64 overheadFor(u32 align) { return kHeaderSize + (align == 0 ? 1 : align); }

void* alloc(u32 size, u32 align)
{
    if (align == 0)
        align = 1;
    if ((align & (align - 1)) != 0)
        return nullptr;
    // Sizes are 32-bit throughout the engine: a block whose size with its
    // overhead does not fit in 32 bits is refused rather than wrapped.
    u64 total = static_cast<u64>(size) + overheadFor(align);
    if (total > UINT32_MAX)
        return nullptr;

    // No lock: malloc and the page allocator are thread-safe, and a block's
    // header belongs to the block alone, written before its pointer is handed
    // out and read by the one free that ends it.
    void* raw = heapFailureInjected() ? nullptr : std::malloc(static_cast<size_t>(total));
    if (!raw) [[unlikely]]
        return allocFromPages(size, align, total);
    return place(raw, size, align, 0);
}

void free(void* p)
{
    if (!p)
        return;
    if (fromPagesOf(p))
        win32::VirtualFree(rawOf(p), 0, win32::MEM_RELEASE);
    else
        std::free(rawOf(p));
}

} // namespace jn::memory

namespace jn::memory::test {
void failNextHeapAllocations(int count) { g_failHeap.store(count); }
bool fromPages(const void* p) { return p && fromPagesOf(p); }
void* rawBlock(const void* p) { return p ? rawOf(p) : nullptr; }
} // namespace jn::memory::test
