// Every QZCMP_V1 entry point on arbitrary bytes: the six decoders into new
// and caller buffers, the dispatcher, the nesting holder, and raw inflation.
#include "Core/Decode/CQzcmp.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpInflate.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "FuzzSeed.h"
#include "writers/QzcmpWriter.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<u8> sample(size_t n)
{
    std::vector<u8> out(n);
    // Runs of 40 bytes in a cycle of three: one of letters, then two of values 0 to 12. Byte 39 is
    // 'n' (39 % 26 = 13), byte 40 is 280 % 13 = 7.
    for (size_t i = 0; i < n; ++i)
        out[i] = u8((i / 40) % 3 ? (i * 7) % 13 : 'a' + i % 26);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The wrong-type message goes to standard output; keep runs quiet.
    std::freopen("/dev/null", "w", stdout);
    if (!vwfuzz::seeding())
        return 0;
    const std::vector<u8> data = sample(3000);
    for (u32 type : {1u, 2u, 3u, 4u, 7u, 8u})
        vwfuzz::writeSeed("type" + std::to_string(type), tools::encodeQzcmp(type, data));
    // Zlib is innermost and LZ outermost, so decoding has to peel LZ, then RLE, then zlib.
    vwfuzz::writeSeed("nested", tools::encodeQzcmpLz(tools::encodeQzcmpRle(tools::encodeQzcmpZlib(data))));
    vwfuzz::writeSeed("small-lz", tools::qzcmpWrap(4, {0x02, 0x61, 0x62, 0x81}, 3));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The decoders take a 32-bit length; clamping keeps a larger size from wrapping to a small
    // one.
    const u32 n = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : u32(size);
    for (u32 type : {1u, 2u, 3u, 4u, 7u, 8u}) {
        QzcmpDecoder decoder = qzcmpDecoderFor(type);
        u8* out = nullptr;
        u32 outSize = 0;
        // A null out with no room asks for a new buffer, which is freed below.
        decoder(data, n, &out, &outSize, 0, kQzcmpNoLimit);
        jn::memory::free(out);

        std::vector<u8> room(4096);
        // Here out points into the vector, which releases the storage itself; the limit of 1000 is
        // smaller than the room of 4096.
        out = room.data();
        decoder(data, n, &out, &outSize, u32(room.size()), 1000);
    }
    u8* out = nullptr;
    u32 outSize = 0;
    qzcmpDecode(data, n, &out, &outSize, 0, kQzcmpNoLimit);
    jn::memory::free(out);

    CQzcmp copy(data, n);
    copy.decompress();
    CQzcmp borrowed(data, n, CQzcmp::Source::Borrow);
    std::vector<u8> dest(8192);
    borrowed.decompress(dest.data(), u32(dest.size()));

    // Passed by address, holding on entry the room in dest: 8192 bytes.
    u32 length = u32(dest.size());
    qzcmpInflate(dest.data(), &length, data, n);
    return 0;
}
