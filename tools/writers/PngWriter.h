#pragma once
// Writes an 8-bit RGB PNG: the signature, IHDR, one zlib-compressed IDAT and
// IEND, each chunk with its CRC. Rows are stored unfiltered; zlib does the
// rest, which is enough for pictures of the game kept in the repository.

#include <cstdint>
#include <vector>

namespace tools {

// `rgb` holds width x height pixels, top row first, three bytes each. Throws
// std::invalid_argument for an empty picture or a size that does not match.
std::vector<std::uint8_t> writePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgb);

} // namespace tools
