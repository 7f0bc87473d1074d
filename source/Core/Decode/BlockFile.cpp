/*
 * Decodes a byte range out of a stored block file. decodeBlocksOnRead lends the shared scratch to
 * decompressBlocks under a lock; decompressBlocks runs decodeRange and clears the destination if
 * that fails. decodeRange finds each block of the range through the offset table, has
 * decodeOneBlock decode it whole into the scratch, and copies out the wanted part. A file made of
 * one block skips the scratch and decodes straight into the destination.
 */
#include "Core/Decode/BlockFile.h"

#include "Core/Decode/CQzcmp.h"
#include "Core/Decode/Imq.h"
#include "Core/Decode/QzcmpHeader.h"
#include "Core/Memory/juniper/base/jnLog.h"

#include <cstring>
#include <mutex>
#include <string>

const char* blockStatusName(BlockStatus status)
{
    switch (status) {
    case BlockStatus::Ok: return "ok";
    case BlockStatus::BadHeader: return "bad block header";
    case BlockStatus::BadRange: return "range outside the content";
    case BlockStatus::BadBlock: return "bad block";
    case BlockStatus::TooLarge: return "block decodes too large";
    }
    return "unknown";
}

namespace {

// Decodes the block at `blockOffset` into out (capacity bytes); *decoded is
// its size.
BlockStatus decodeOneBlock(const u8* stored, size_t storedSize, u64 blockOffset, u8* out, u32 capacity,
    u32* decoded)
{
    // The offset comes from the file, so it is checked before a pointer is formed from it; past
    // this point at least one byte is available.
    if (blockOffset >= storedSize)
        return BlockStatus::BadBlock;
    const u8* block = stored + blockOffset;
    const size_t available = storedSize - size_t(blockOffset);
    if (imqIsImage(block, available)) {
        ImqHeader h;
        if (!imqReadHeader(block, available, h))
            return BlockStatus::BadBlock;
        u32 width = 0;
        imqGetInfo(block, available, &width, nullptr, nullptr, nullptr);
        const u32 stride = imqRowBytes(h.bpp, width);
        // The width is derived from the stride, so a stride that is no whole number of pixels does
        // not survive the round trip: 24 bits with stride 10 gives width 3, then 9 bytes, and is
        // refused.
        if (stride != h.stride)
            return BlockStatus::BadBlock;
        if (u64(stride) * h.rows > capacity)
            return BlockStatus::TooLarge;
        // An image without rows is not sent to imqDecode, whose 0 would look the same as a
        // failure.
        if (h.rows > 0 && imqDecode(out, capacity, block, available, stride, h.rows) != h.rows)
            return BlockStatus::BadBlock;
        *decoded = stride * h.rows;
        return BlockStatus::Ok;
    }
    if (qzcmpHasMagic(block, available)) {
        // The end of this block is not known here, so the decoder is offered everything up to the
        // end of the data, clamped to 32 bits.
        u32 length = available > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(available);
        CQzcmp holder(block, length, CQzcmp::Source::Borrow);
        QzcmpStatus s = holder.decompress(out, capacity);
        if (s == QzcmpStatus::OutputTooSmall)
            return BlockStatus::TooLarge;
        if (s != QzcmpStatus::Ok)
            return BlockStatus::BadBlock;
        *decoded = holder.size();
        return BlockStatus::Ok;
    }
    return BlockStatus::BadBlock;
}

BlockStatus decodeRange(const u8* stored, size_t storedSize, u8* destination, u32 offset, u32 size, u8* scratch)
{
    if (!stored || storedSize < 12)
        return BlockStatus::BadHeader;
    const u32 blockSize = readLe32(stored + 4);
    const u64 firstBlock = readLe32(stored + 8);
    if (blockSize == kBlockWholeContent) {
        // The whole content goes straight to the destination, range or not.
        u32 decoded = 0;
        BlockStatus s = decodeOneBlock(stored, storedSize, firstBlock, destination, size, &decoded);
        // Content shorter than the destination still counts as Ok, with the tail zeroed.
        if (s == BlockStatus::Ok && decoded < size)
            std::memset(destination + decoded, 0, size - decoded);
        return s;
    }
    if (blockSize == 0 || blockSize > kBlockScratchSize)
        return BlockStatus::BadHeader;
    // The offset table runs up to the first block.
    const u64 blockCount = firstBlock >= 12 && firstBlock <= storedSize ? (firstBlock - 8) / 4 : 0;
    // A first block at offset 20 means (20 - 8) / 4 = 3 table entries. Keeping k below this count
    // also keeps the table reads in the loop inside the stored data.
    if (blockCount == 0)
        return BlockStatus::BadHeader;
    u64 remaining = size;
    u64 at = offset;
    u8* out = destination;
    while (remaining > 0) {
        // With blocks of 0x10000, offset 0x18000 and size 0x10000, the first pass takes 0x8000
        // bytes from the middle of block 1 and the second takes 0x8000 from the start of block 2.
        const u64 k = at / blockSize;
        const u64 within = at % blockSize;
        if (k >= blockCount)
            return BlockStatus::BadRange;
        u32 decoded = 0;
        BlockStatus s = decodeOneBlock(stored, storedSize, readLe32(stored + 8 + 4 * k), scratch, kBlockScratchSize,
            &decoded);
        if (s != BlockStatus::Ok)
            return s;
        const u64 n = remaining < blockSize - within ? remaining : blockSize - within;
        if (within + n > decoded)
            return BlockStatus::BadRange; // past the end of a short last block
        std::memcpy(out, scratch + within, size_t(n));
        out += n;
        at += n;
        remaining -= n;
    }
    return BlockStatus::Ok;
}

std::mutex& scratchLock()
{
    static std::mutex lock;
    return lock;
}

u8* sharedScratch()
{
    alignas(16) static u8 scratch[kBlockScratchSize];
    return scratch;
}

} // namespace

BlockStatus decompressBlocks(const u8* stored, size_t storedSize, u8* destination, u32 offset, u32 size,
    u8* scratch)
{
    if (!destination || !scratch)
        return BlockStatus::BadRange;
    BlockStatus s = decodeRange(stored, storedSize, destination, offset, size, scratch);
    if (s != BlockStatus::Ok)
        std::memset(destination, 0, size);
    return s;
}

BlockStatus decodeBlocksOnRead(const u8* stored, size_t storedSize, u8* destination, u32 offset, u32 size,
    const char* name)
{
    BlockStatus s;
    {
        // Held until the last bytes have been copied out of the scratch, and released before the
        // log line is built.
        std::lock_guard<std::mutex> lock(scratchLock());
        s = decompressBlocks(stored, storedSize, destination, offset, size, sharedScratch());
    }
    if (s != BlockStatus::Ok)
        JN_LOG(2, std::string("block file ") + (name ? name : "(unnamed)") + ": " + blockStatusName(s));
    return s;
}
