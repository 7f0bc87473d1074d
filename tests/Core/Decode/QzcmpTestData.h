#pragma once
// Inputs and helpers shared by the QZCMP_V1 tests.

#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "writers/QzcmpWriter.h"

#include <string>
#include <vector>

namespace qzcmptest {

using tools::Bytes;

inline Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Pseudo-random bytes with a little structure, reproducible.
inline Bytes mixed(size_t n, u32 seed = 1)
{
    Bytes out(n);
    u32 x = seed;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        u32 r = x >> 16;
        // Runs, repeats and noise in turn, so every encoder finds work.
        if ((i / 700) % 3 == 0)
            out[i] = u8('a' + (i / 37) % 5);
        else if ((i / 700) % 3 == 1)
            out[i] = out[i >= 300 ? i - 300 : 0] ^ u8((r & 7) == 0);
        else
            out[i] = u8(r);
    }
    return out;
}

struct Decoded {
    QzcmpStatus status;
    Bytes bytes;
};

// Runs a decoder with an output it allocates.
inline Decoded decodeAlloc(QzcmpDecoder decoder, const Bytes& block, u32 limit = kQzcmpNoLimit)
{
    u8* out = nullptr;
    u32 size = 0xDEAD;
    QzcmpStatus s = decoder(block.data(), u32(block.size()), &out, &size, 0, limit);
    Decoded d{s, {}};
    if (out) {
        d.bytes.assign(out, out + size);
        jn::memory::free(out);
    }
    return d;
}

} // namespace qzcmptest
