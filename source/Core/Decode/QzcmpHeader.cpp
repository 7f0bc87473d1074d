/*
 * Validates a block's header against the bytes at hand and turns its packed size into blockBytes,
 * the extent the decoders use as the end of their input. It also holds the magic test and the
 * status names.
 */
#include "Core/Decode/QzcmpHeader.h"

#include <cstring>

const char* qzcmpStatusName(QzcmpStatus status)
{
    switch (status) {
    case QzcmpStatus::Ok: return "ok";
    case QzcmpStatus::WrongType: return "wrong encode type";
    case QzcmpStatus::Unsupported: return "encode type not handled here";
    case QzcmpStatus::BadHeader: return "bad header";
    case QzcmpStatus::Truncated: return "truncated stream";
    case QzcmpStatus::Corrupt: return "corrupt stream";
    case QzcmpStatus::OutputTooSmall: return "output too small";
    case QzcmpStatus::NoMemory: return "out of memory";
    case QzcmpStatus::ZlibError: return "zlib error";
    case QzcmpStatus::TooDeep: return "nested too deeply";
    }
    return "unknown";
}

bool qzcmpHasMagic(const u8* data, size_t size)
{
    return data && size >= 8 && std::memcmp(data, "QZCMP_V1", 8) == 0;
}

QzcmpStatus qzcmpReadHeader(const u8* data, size_t size, QzcmpHeader& out)
{
    // Reset first, so blockBytes stays 0 on every failure, even when the later checks have already
    // filled the type and sizes.
    out = QzcmpHeader{};
    if (size < kQzcmpHeaderSize || !qzcmpHasMagic(data, size))
        return QzcmpStatus::BadHeader;
    out.encodeType = readLe32(data + 8);
    out.packedSize = readLe32(data + 12);
    out.unpackedSize = readLe32(data + 16);
    u64 bytes = out.packedSize;
    u64 minimum = kQzcmpHeaderSize;
    if (out.encodeType == kQzcmpHuffman) {
        // The Huffman decoder subtracts this minimum from the packed size, so a smaller value
        // would wrap there.
        if (out.packedSize < kQzcmpHuffmanMinBits)
            return QzcmpStatus::BadHeader;
        // Widened before adding 7 so that a bit count near 2^32 cannot wrap; 8353 bits give 1045
        // bytes.
        bytes = (u64(out.packedSize) + 7) / 8;
        minimum = kQzcmpHuffmanPayload;
    }
    // The minimum also keeps blockBytes - kQzcmpHeaderSize from going below zero in the decoders.
    if (bytes < minimum || bytes > size || out.unpackedSize > kQzcmpMaxUnpacked)
        return QzcmpStatus::BadHeader;
    out.blockBytes = u32(bytes);
    return QzcmpStatus::Ok;
}
