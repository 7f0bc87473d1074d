#pragma once
// Holder of one QZCMP_V1 block that unwraps blocks nested inside blocks:
// every stage of types 1, 2, 3, 4 and 7 is decoded until the result no longer
// begins with the magic, at most kQzcmpMaxNesting stages deep.

#include "Core/Decode/QzcmpStatus.h"
#include "Core/Types.h"

class CQzcmp {
public:
    enum class Source { Copy, Borrow };

    // Copy: `data` receives a copy of the block (size = blockSize) and, when it
    // begins with the magic, `comp` a second one that decompress works on.
    // Borrow: nothing is copied; `comp` is the caller's block, which must
    // outlive decompress. A block without the magic leaves `comp` null.
    CQzcmp(const u8* block, u32 blockSize, Source source = Source::Copy);
    ~CQzcmp();
    CQzcmp(const CQzcmp&) = delete;
    CQzcmp& operator=(const CQzcmp&) = delete;

    // Decodes every level. With a destination (of `capacity` bytes) the result
    // is copied there (and `data` is released); otherwise it becomes `data`.
    // `size` is the result's size. On failure the object and the destination
    // are left as they were.
    QzcmpStatus decompress(u8* destination = nullptr, u32 capacity = 0);

    u32 size() const { return m_size; }
    const u8* data() const { return m_data; }

private:
    u32 m_size = 0;
    u8* m_data = nullptr;
    u32 m_compSize = 0;   // non-zero when m_comp is an owned copy
    u8* m_comp = nullptr;
    u32 m_compLength = 0; // bytes readable at m_comp, owned or borrowed
};
