/*
 * Little-endian writers for numbers, and a table builder on top of them that emits a 4-byte header
 * and then rows of equal length, each an id and a zero-padded body.
 */
#include "writers/TableWriter.h"

#include <cstring>
#include <stdexcept>

namespace tools {
namespace table {

void putU16(std::vector<std::uint8_t>& out, std::uint16_t v)
{
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void putF32(std::vector<std::uint8_t>& out, float v)
{
    std::uint32_t bits;
    // Copies the bit pattern, where a cast would convert the value.
    std::memcpy(&bits, &v, 4);
    putU32(out, bits);
}

} // namespace table

std::vector<std::uint8_t> writeTable(std::uint32_t stride, const std::vector<TableRecord>& records)
{
    using table::putU16;
    using table::putU32;
    if (stride < 4)
        throw std::invalid_argument("table stride below the id's 4 bytes");
    // The header holds the count in 16 bits.
    if (records.size() > 0xFFFF)
        throw std::invalid_argument("more than 65535 table records");
    std::vector<std::uint8_t> out;
    out.reserve(4 + records.size() * stride);
    putU16(out, std::uint16_t(records.size()));
    putU16(out, 0);
    for (const TableRecord& r : records) {
        // Also keeps the unsigned subtraction below from wrapping.
        if (r.body.size() + 4 > stride)
            throw std::invalid_argument("table record body longer than the stride");
        putU32(out, r.id);
        out.insert(out.end(), r.body.begin(), r.body.end());
        // With stride 28, a 10-byte body gets 14 zeros.
        out.resize(out.size() + (stride - 4 - r.body.size()), 0);
    }
    return out;
}

} // namespace tools
