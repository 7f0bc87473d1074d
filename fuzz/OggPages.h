#pragma once
// Ogg checks a CRC on every page, so a mutated file almost always fails at
// the page layer before the decoder sees it. The sound targets put right the
// checksum of every page they can find first, so that mutations reach the
// Vorbis headers, the comments and the audio packets.

#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace vwfuzz {

inline void fixOggPageChecksums(std::vector<uint8_t>& bytes)
{
    constexpr size_t kHeader = 27;
    size_t at = 0;
    while (at + kHeader <= bytes.size()) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const size_t segments = bytes[at + 26];
        if (at + kHeader + segments > bytes.size())
            return;
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i)
            body += bytes[at + kHeader + i];
        const size_t headerLength = kHeader + segments;
        if (at + headerLength + body > bytes.size())
            return;
        ogg_page page{};
        page.header = bytes.data() + at;
        page.header_len = static_cast<long>(headerLength);
        page.body = bytes.data() + at + headerLength;
        page.body_len = static_cast<long>(body);
        ogg_page_checksum_set(&page);
        at += headerLength + body;
    }
}

} // namespace vwfuzz
