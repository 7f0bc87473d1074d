/*
 * Compresses bytes into an LZ stream in which one chosen byte value, the escape, introduces
 * copies. A copy is the escape, a distance byte and a length byte; other bytes are literals, and a
 * literal escape is written twice. writeLzs settles the escape, runs the encoder and puts a
 * 16-byte header in front.
 */
#include "writers/LzsWriter.h"

#include <array>
#include <stdexcept>

namespace tools {
namespace {

// One less than a byte can hold, since encoding a distance may add 1.
constexpr unsigned kMaxDistance = 254;
constexpr unsigned kMaxLength = 255;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

// A rare escape means few doubled literals. Ties go to the lowest value, so empty input gives 0.
unsigned leastFrequentByte(const std::vector<std::uint8_t>& data)
{
    std::array<std::size_t, 256> counts{};
    for (std::uint8_t b : data)
        ++counts[b];
    unsigned best = 0;
    for (unsigned v = 1; v < 256; ++v)
        if (counts[v] < counts[best])
            best = v;
    return best;
}

} // namespace

std::vector<std::uint8_t> encodeLzsStream(const std::vector<std::uint8_t>& data, unsigned escape, unsigned minMatch)
{
    if (escape > 255)
        throw std::invalid_argument("lzs escape must be a byte value");
    // With 0, a position without any match would count as a copy of length 0 and pos would never
    // advance.
    if (minMatch < 1)
        minMatch = 1;
    std::vector<std::uint8_t> out;
    out.reserve(data.size() + data.size() / 8 + 16);
    const std::size_t size = data.size();
    std::size_t pos = 0;
    while (pos < size) {
        // Greedy longest match; copies may run past their own start (the
        // decoder repeats bytes forward), so a distance of 1 makes a run.
        unsigned bestLength = 0;
        unsigned bestDistance = 0;
        const unsigned maxDistance = unsigned(pos < kMaxDistance ? pos : kMaxDistance);
        const std::size_t limit = size - pos < kMaxLength ? size - pos : kMaxLength;
        for (unsigned distance = 1; distance <= maxDistance; ++distance) {
            const std::uint8_t* from = data.data() + pos - distance;
            const std::uint8_t* at = data.data() + pos;
            unsigned n = 0;
            while (n < limit && from[n] == at[n])
                ++n;
            // Only a strictly longer match replaces the best, so the nearest distance wins a tie.
            if (n > bestLength) {
                bestLength = n;
                bestDistance = distance;
                if (n == limit)
                    break;
            }
        }
        // A lone escape byte costs two bytes as a literal, so a copy of two
        // of them is already a gain.
        const bool escapeAhead = data[pos] == escape;
        if (bestLength >= minMatch || (escapeAhead && bestLength >= 2)) {
            // A distance byte equal to the escape would read as a literal escape, so distances
            // from that value up move by one: with escape 5, 4 stays 4, 5 becomes 6 and 254
            // becomes 255.
            const unsigned d = bestDistance < escape ? bestDistance : bestDistance + 1;
            out.push_back(std::uint8_t(escape));
            out.push_back(std::uint8_t(d));
            out.push_back(std::uint8_t(bestLength));
            pos += bestLength;
            continue;
        }
        out.push_back(data[pos]);
        if (escapeAhead)
            out.push_back(std::uint8_t(escape));
        ++pos;
    }
    return out;
}

std::vector<std::uint8_t> writeLzs(const std::vector<std::uint8_t>& data, const LzsOptions& options)
{
    if (data.size() > 0xFFFFFFFFu)
        throw std::invalid_argument("lzs input too large");
    // A negative option selects the escape from the data; one above 255 makes encodeLzsStream
    // throw.
    const unsigned escape = options.escape < 0 ? leastFrequentByte(data) : unsigned(options.escape);
    std::vector<std::uint8_t> stream = encodeLzsStream(data, escape, options.minMatch);
    // Keeps the + 12 below from overflowing its 32-bit field.
    if (stream.size() > 0xFFFFFFFFu - 12)
        throw std::invalid_argument("lzs stream too large");
    std::vector<std::uint8_t> file;
    file.reserve(16 + stream.size());
    // Five bytes of 0x41 with escape 0 and minMatch 4 encode as 41 00 02 04, so the header words
    // are 0, 5, 16 and 0.
    putU32(file, 0);
    putU32(file, std::uint32_t(data.size()));
    putU32(file, std::uint32_t(stream.size() + 12));
    putU32(file, escape);
    file.insert(file.end(), stream.begin(), stream.end());
    return file;
}

} // namespace tools
