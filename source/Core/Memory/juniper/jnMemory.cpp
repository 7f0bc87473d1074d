#include "Core/Memory/juniper/jnMemory.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/win32/Memory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace jn::memory {
namespace {

// The record directly below every returned pointer. The raw pointer is kept at
// full width; the header is read and written with memcpy because at small
// alignments it need not be aligned itself.
struct BlockHeader {
    void* raw;
    u32 size;
    u32 align;
    u8 fromPages;
};
constexpr u64 kHeaderSize = 32;
static_assert(sizeof(BlockHeader) <= kHeaderSize);

std::atomic<int> g_failHeap{0};

bool heapFailureInjected()
{
    int n = g_failHeap.load();
    while (n > 0) {
        if (g_failHeap.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

BlockHeader readHeader(const void* p)
{
    BlockHeader h;
    std::memcpy(&h, static_cast<const char*>(p) - kHeaderSize, sizeof h);
    return h;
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
    u8 fromPages = 0;
    void* raw = heapFailureInjected() ? nullptr : std::malloc(static_cast<size_t>(total));
    if (!raw) {
        raw = win32::VirtualAlloc(nullptr, static_cast<size_t>(total), win32::MEM_COMMIT | win32::MEM_RESERVE,
            win32::PAGE_READWRITE);
        fromPages = 1;
        if (!raw) {
            jn::base::print(2, "source\\Core\\Memory\\juniper\\jnMemory", 98, "jn::memory::alloc", "alloc failed!", true);
            return nullptr;
        }
    }
    // The largest multiple of align not above raw + align + kHeaderSize - 1:
    // at least kHeaderSize bytes below it, and p + size stays inside the block.
    uintptr_t base = reinterpret_cast<uintptr_t>(raw) + kHeaderSize;
    uintptr_t p = (base + align - 1) & ~static_cast<uintptr_t>(align - 1);
    BlockHeader h{raw, size, align, fromPages};
    std::memcpy(reinterpret_cast<char*>(p) - kHeaderSize, &h, sizeof h);
    return reinterpret_cast<void*>(p);
}

void free(void* p)
{
    if (!p)
        return;
    BlockHeader h = readHeader(p);
    if (h.fromPages)
        win32::VirtualFree(h.raw, 0, win32::MEM_RELEASE);
    else
        std::free(h.raw);
}

} // namespace jn::memory

namespace jn::memory::test {
void failNextHeapAllocations(int count) { g_failHeap.store(count); }
bool fromPages(const void* p) { return p && readHeader(p).fromPages != 0; }
void* rawBlock(const void* p) { return p ? readHeader(p).raw : nullptr; }
} // namespace jn::memory::test
