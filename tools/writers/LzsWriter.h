#pragma once
// Writes .lzs files: the 16-byte header and an escape-coded LZ stream with
// real back-references (greedy longest match within the 254-byte window).

#include <cstdint>
#include <vector>

namespace tools {

struct LzsOptions {
    // The escape value; -1 picks the least frequent byte of the input, so
    // literal escapes (two bytes each) are as rare as they can be.
    int escape = -1;
    // Shortest run worth a three-byte copy.
    unsigned minMatch = 3;
};

std::vector<std::uint8_t> writeLzs(const std::vector<std::uint8_t>& data, const LzsOptions& options = {});

// The stream alone, for tests that build headers by hand.
std::vector<std::uint8_t> encodeLzsStream(const std::vector<std::uint8_t>& data, unsigned escape, unsigned minMatch = 3);

} // namespace tools
