#pragma once
// Writes fixed-record tables ("...DataBase.dat"): a u16 record count, two
// unused bytes, then the records back to back, each beginning with its u32 id.

#include <cstdint>
#include <vector>

namespace tools {

struct TableRecord {
    std::uint32_t id = 0;
    // The bytes after the id, zero-filled up to the stride.
    std::vector<std::uint8_t> body;
};

// Records are written in the order given (tests write descending ids on
// purpose); throws when a body does not fit the stride or there are more
// than 65535 records.
std::vector<std::uint8_t> writeTable(std::uint32_t stride, const std::vector<TableRecord>& records);

// Little-endian helpers for building record bodies.
namespace table {
void putU16(std::vector<std::uint8_t>& out, std::uint16_t v);
void putU32(std::vector<std::uint8_t>& out, std::uint32_t v);
void putF32(std::vector<std::uint8_t>& out, float v);
} // namespace table

} // namespace tools
