/*
 * Unwraps a block that may hold further blocks. The constructor settles what decompress reads:
 * m_comp is either an owned, rounded copy or the caller's pointer, and a non-zero m_compSize tells
 * the destructor to free it. decompress feeds the output of one stage to the next decoder and
 * changes m_data and m_size only once the last stage has succeeded.
 */
#include "Core/Decode/CQzcmp.h"

#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpHeader.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

namespace {

// A zero-filled copy whose allocation is rounded up to 128 bytes.
u8* copyRounded(const u8* src, u32 size)
{
    // 128 stays 128 and 129 becomes 256. The sum is made in 64 bits because a size close to 4 GiB
    // would wrap to a small allocation.
    u64 rounded = (u64(size) + 127) & ~u64(127);
    if (rounded > 0xFFFFFFFFu)
        return nullptr;
    auto* p = static_cast<u8*>(jn::memory::alloc(u32(rounded), 16));
    if (p) {
        std::memcpy(p, src, size);
        std::memset(p + size, 0, size_t(rounded - size));
    }
    return p;
}

QzcmpDecoder chainDecoder(u32 type)
{
    // Type 8 is decoded by qzcmpDecode only.
    return type == kQzcmpLzZlib ? nullptr : qzcmpDecoderFor(type);
}

} // namespace

CQzcmp::CQzcmp(const u8* block, u32 blockSize, Source source)
{
    if (!block)
        return;
    if (source == Source::Borrow) {
        if (qzcmpHasMagic(block, blockSize)) {
            // m_compSize stays 0, so the destructor leaves the caller's block alone.
            m_comp = const_cast<u8*>(block);
            m_compLength = blockSize;
        }
        return;
    }
    if (blockSize == 0)
        return;
    m_data = copyRounded(block, blockSize);
    if (!m_data)
        return;
    m_size = blockSize;
    if (!qzcmpHasMagic(block, blockSize))
        return;
    m_comp = copyRounded(block, blockSize);
    if (m_comp) {
        m_compSize = blockSize;
        m_compLength = blockSize;
    }
}

CQzcmp::~CQzcmp()
{
    jn::memory::free(m_data);
    if (m_compSize)
        jn::memory::free(m_comp);
}

QzcmpStatus CQzcmp::decompress(u8* destination, u32 capacity)
{
    if (!m_comp)
        return QzcmpStatus::BadHeader;
    const u8* current = m_comp;
    u32 currentSize = m_compLength;
    u8* stage = nullptr;
    u32 stageSize = 0;
    QzcmpStatus s = QzcmpStatus::Ok;
    for (u32 level = 0;; ++level) {
        // Tested before decoding, so a result that still has the magic after the last permitted
        // stage is refused; its buffer is freed after the loop.
        if (level == kQzcmpMaxNesting) {
            s = QzcmpStatus::TooDeep;
            break;
        }
        // The type word at offset 8 is read next, and a nested result may be shorter than a
        // header.
        if (currentSize < kQzcmpHeaderSize) {
            s = QzcmpStatus::BadHeader;
            break;
        }
        QzcmpDecoder decode = chainDecoder(readLe32(current + 8));
        u8* next = nullptr;
        u32 nextSize = 0;
        s = decode ? decode(current, currentSize, &next, &nextSize, 0, kQzcmpNoLimit) : QzcmpStatus::Unsupported;
        // The decoder was reading from this buffer, so it can go only now. In the first round it
        // is null, since the input is m_comp, which must survive.
        if (stage)
            jn::memory::free(stage);
        stage = nullptr;
        if (s != QzcmpStatus::Ok)
            break;
        stage = next;
        stageSize = nextSize;
        current = stage;
        currentSize = stageSize;
        if (!qzcmpHasMagic(current, currentSize))
            break;
    }
    if (s != QzcmpStatus::Ok) {
        jn::memory::free(stage);
        return s;
    }
    if (destination) {
        // Refused before anything is written, so the destination and m_data keep their contents.
        if (capacity < stageSize) {
            jn::memory::free(stage);
            return QzcmpStatus::OutputTooSmall;
        }
        std::memcpy(destination, stage, stageSize);
        jn::memory::free(stage);
        jn::memory::free(m_data);
        m_data = nullptr;
        m_size = stageSize;
        return s;
    }
    u8* result = copyRounded(stage, stageSize);
    jn::memory::free(stage);
    if (!result)
        return QzcmpStatus::NoMemory;
    jn::memory::free(m_data);
    m_data = result;
    m_size = stageSize;
    return s;
}
