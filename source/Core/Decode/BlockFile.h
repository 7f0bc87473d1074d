#pragma once
// Stored block files: u32 word 0 (not read), word 1 the block size (at most
// 131072, or 0xFFFFFFFF for one block holding the whole content), then word
// 2 + k the offset of block k. Every block is an IMQ image or a QZCMP_V1
// block and decodes independently.
//
// The file side calls decodeBlocksOnRead from the completion of a stored read
// (and the file cache for its stored copies); it owns the request record and
// its deferred freeing, and keeps the returned status with the request.

#include "Core/Types.h"

#include <cstddef>

inline constexpr u32 kBlockScratchSize = 0x20000;
inline constexpr u32 kBlockWholeContent = 0xFFFFFFFFu;

enum class BlockStatus : i32 {
    Ok = 0,
    BadHeader,   // shorter than its words, block size 0 or above the scratch
    BadRange,    // the range reaches past the end of the content
    BadBlock,    // an offset outside the data, an unknown block kind, an undecodable block
    TooLarge,    // a block decodes to more than the scratch, or a one-block file to
                 // more than the destination holds
};

const char* blockStatusName(BlockStatus status);

// Decodes `size` content bytes from content offset `offset` into destination
// (which holds `size` bytes) through `scratch` (kBlockScratchSize bytes). A
// one-block file ignores the range and writes its whole content, which must
// fit in `size`. On failure the destination's `size` bytes are cleared.
BlockStatus decompressBlocks(const u8* stored, size_t storedSize, u8* destination, u32 offset, u32 size,
    u8* scratch);

// The same through the engine's one shared scratch, under its lock: callable
// from the checker thread and the main thread at once. Logs one line on
// failure. `name` (optional) is the file the bytes came from, for that line.
BlockStatus decodeBlocksOnRead(const u8* stored, size_t storedSize, u8* destination, u32 offset, u32 size,
    const char* name = nullptr);
