#pragma once
// Block-compressed pixels (BC1, BC2, BC3) decoded on the CPU, for drivers
// without S3TC and for tools that compare pixels.

#include <cstddef>
#include <cstdint>

// Bytes of BC data for an image: whole 4x4 blocks, partial edge blocks included.
std::uint64_t bcDataSize(std::uint32_t width, std::uint32_t height, std::uint32_t blockBytes);

// Decodes `bc` (bcSize bytes) into width x height RGBA pixels (red first).
// `format` is 1, 2 or 3. False when the data is shorter than the image needs.
bool bcDecodeToRgba(std::uint32_t format, const std::uint8_t* bc, std::size_t bcSize, std::uint32_t width,
    std::uint32_t height, std::uint8_t* rgba);
