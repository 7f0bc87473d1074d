/*
 * Owns the output from open to finish: open picks the caller's buffer or allocates one, the
 * decoder writes through data() up to target(), and finish hands it over or undoes it. A decoder
 * calls finish even when open fails; before open it uses qzcmpFailEarly instead.
 */
#include "Core/Decode/QzcmpOutput.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <cstdio>
#include <cstring>

QzcmpStatus QzcmpOutput::open(u8** outData, u32 capacity, u32 target, u32 align)
{
    m_target = target;
    if (outData && *outData) {
        m_data = *outData;
        m_capacity = capacity;
        m_owned = false;
        return capacity < target ? QzcmpStatus::OutputTooSmall : QzcmpStatus::Ok;
    }
    // Computed in 64 bits so rounding cannot wrap: 5 becomes 8, and a target of 0 still gets 4
    // bytes.
    u64 bytes = (u64(target) + 3) & ~u64(3);
    if (bytes < 4)
        bytes = 4;
    m_data = static_cast<u8*>(jn::memory::alloc(u32(bytes), align));
    m_capacity = u32(bytes);
    m_owned = true;
    return m_data ? QzcmpStatus::Ok : QzcmpStatus::NoMemory;
}

QzcmpStatus QzcmpOutput::finish(QzcmpStatus status, u32 produced, u8** outData, u32* outSize)
{
    if (status == QzcmpStatus::Ok) {
        // A Huffman tree without codes ends Ok with nothing produced, so this fills its entire
        // output.
        if (produced < m_target)
            std::memset(m_data + produced, 0, m_target - produced);
        if (outData)
            *outData = m_data;
        if (outSize)
            *outSize = m_target;
        return status;
    }
    if (m_owned) {
        jn::memory::free(m_data);
        if (outData)
            *outData = nullptr;
    } else if (m_data) {
        // Clears by target, not by bytes produced, and stops at the capacity because this also
        // runs when open found the buffer too small.
        std::memset(m_data, 0, m_target < m_capacity ? m_target : m_capacity);
    }
    m_data = nullptr;
    if (outSize)
        *outSize = 0;
    return status;
}

QzcmpStatus qzcmpBegin(const u8* block, u32 blockSize, u32 type, bool announceWrongType, QzcmpHeader& header)
{
    if (!block || blockSize < kQzcmpHeaderSize || !qzcmpHasMagic(block, blockSize))
        return QzcmpStatus::BadHeader;
    // The type is compared before the sizes are checked, so a block of another type gives
    // WrongType even if its sizes are bad.
    if (readLe32(block + 8) != type) {
        if (announceWrongType)
            std::puts("エンコードタイプが違う");
        return QzcmpStatus::WrongType;
    }
    return qzcmpReadHeader(block, blockSize, header);
}

QzcmpStatus qzcmpFailEarly(QzcmpStatus status, u8** outData, u32* outSize)
{
    if (outSize)
        *outSize = 0;
    (void)outData; // a caller's buffer was never touched; a null stays null
    return status;
}
