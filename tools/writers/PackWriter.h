#pragma once
// Memory packs: a 16-byte header ("QPARC FL", or "QPARCIDX" with a u16 id per
// entry), 48-byte directory records (40-byte name, u32 size, u32 offset) and
// the entries' bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct PackFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
    // Written to the id table of a "QPARCIDX" pack.
    std::uint16_t id = 0;
};

// Entries in the order given; names are written as given (at most 40 bytes).
std::vector<std::uint8_t> writePack(const std::vector<PackFile>& files, bool withIds);

} // namespace tools
