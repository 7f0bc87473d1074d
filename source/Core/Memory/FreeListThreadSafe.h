#pragma once
// A pool of fixed-size items in pages of 256 that are never given back while
// the pool lives. alloc and free are unlocked: every use goes through the
// pool's mutex (see poolAlloc / poolFree below). Each pooled type has a static
// pool of its own, sized by sizeof: link nodes (linkNodePoolAlloc), the draw
// context's keep-alive holders and the pooled shader-constant blocks.

#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <cstddef>
#include <cstdint>

template <std::size_t ItemSize, std::size_t ItemAlign = alignof(std::max_align_t)>
class FreeListThreadSafe {
    static_assert(ItemSize >= sizeof(void*), "a free item holds the link to the next one");

public:
    static constexpr u32 kItemsPerPage = 256;

    FreeListThreadSafe() : m_mutex("FreeListThreadSafe_Mutex") { addPage(&m_firstPage); }
    // Frees the pages added after the first; a pool that outlives its users
    // (the static pools) is simply never destroyed.
    virtual ~FreeListThreadSafe()
    {
        Page* p = m_firstPage.next;
        while (p) {
            Page* next = p->next;
            delete p;
            p = next;
        }
    }
    FreeListThreadSafe(const FreeListThreadSafe&) = delete;
    FreeListThreadSafe& operator=(const FreeListThreadSafe&) = delete;

    void* alloc()
    {
        Page* last = nullptr;
        for (Page* p = m_pages; p; p = p->next) {
            if (p->freeHead)
                return take(p);
            last = p;
        }
        Page* page = new Page;
        addPage(page);
        last->next = page;
        return take(page);
    }

    // An item of no page is ignored.
    void free(void* item)
    {
        auto a = reinterpret_cast<std::uintptr_t>(item);
        for (Page* p = m_pages; p; p = p->next) {
            auto first = reinterpret_cast<std::uintptr_t>(&p->items[0]);
            if (a >= first && a < first + sizeof p->items) {
                *static_cast<void**>(item) = p->freeHead;
                p->freeHead = item;
                --p->usedCount;
                return;
            }
        }
    }

    CMutex& mutex() { return m_mutex; }
    u32 pageCount() const
    {
        u32 n = 0;
        for (const Page* p = m_pages; p; p = p->next)
            ++n;
        return n;
    }

private:
    struct alignas(ItemAlign) Item {
        unsigned char bytes[ItemSize];
    };
    struct Page {
        Item items[kItemsPerPage];
        u32 usedCount = 0;
        void* freeHead = nullptr;
        Page* next = nullptr;
    };

    // Threads the items in address order, each pushed in front, so the page
    // hands out its items from the last to the first.
    static void addPage(Page* page)
    {
        for (u32 i = 0; i < kItemsPerPage; ++i) {
            void* item = &page->items[i];
            *static_cast<void**>(item) = page->freeHead;
            page->freeHead = item;
        }
    }

    static void* take(Page* p)
    {
        void* item = p->freeHead;
        p->freeHead = *static_cast<void**>(item);
        ++p->usedCount;
        return item;
    }

    Page m_firstPage;
    Page* m_pages = &m_firstPage;
    CMutex m_mutex;
};

// The process-wide pool for items of type T, built on first use and kept to
// the end of the process (never destroyed, so a late user finds it intact).
template <class T>
FreeListThreadSafe<sizeof(T), alignof(T)>& staticPoolFor()
{
    static auto* pool = new FreeListThreadSafe<sizeof(T), alignof(T)>();
    return *pool;
}

// Raw storage for one T from its static pool, under the pool's mutex.
template <class T>
void* poolAlloc()
{
    auto& pool = staticPoolFor<T>();
    CMutexLock lock(pool.mutex());
    return pool.alloc();
}

template <class T>
void poolFree(void* item)
{
    if (!item)
        return;
    auto& pool = staticPoolFor<T>();
    CMutexLock lock(pool.mutex());
    pool.free(item);
}
