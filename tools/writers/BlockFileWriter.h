#pragma once
// Writer of stored block files: word 0 the content size (the engine does not
// read it), word 1 the block size, then the block offsets and the blocks.

#include "Core/Types.h"

#include <functional>
#include <vector>

namespace tools {

using Bytes = std::vector<u8>;

// Blocks already encoded (IMQ or QZCMP_V1), placed in order after the table.
Bytes assembleBlockFile(u32 contentSize, u32 blockSize, const std::vector<Bytes>& blocks);
// Cuts the content into blockSize pieces and encodes each with `encode`.
Bytes writeBlockFile(const Bytes& content, u32 blockSize, const std::function<Bytes(const Bytes& piece)>& encode);
// Block size 0xFFFFFFFF: the one block is the whole content.
Bytes writeOneBlockFile(u32 contentSize, const Bytes& block);

} // namespace tools
