// The .lzs decoder on arbitrary files, and the writer's round trip on
// arbitrary data.
#include "FuzzSeed.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "framework/Resource/Lzs.h"
#include "writers/LzsWriter.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Seeds repeating text, a single-value run, an empty file and unrepeated bytes. The target uses
// each input twice: as a stored file, which may be refused, and as plain data that must survive
// writing and decoding.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "frame " + std::to_string(i % 7) + ";";
    vwfuzz::writeSeed("text.lzs", tools::writeLzs(std::vector<uint8_t>(text.begin(), text.end())));
    vwfuzz::writeSeed("run.lzs", tools::writeLzs(std::vector<uint8_t>(600, 3), {3, 3}));
    vwfuzz::writeSeed("empty.lzs", tools::writeLzs({}));
    std::vector<uint8_t> literals;
    // Each byte value occurs exactly once, so nothing repeats and whichever value serves as the
    // escape also appears as data.
    for (int i = 0; i < 256; ++i)
        literals.push_back(uint8_t(i));
    vwfuzz::writeSeed("literals.lzs", tools::writeLzs(literals));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    u32 n = 0;
    if (u8* out = lzsDecodeFile(data, size, n))
        jn::memory::free(out);

    // Whatever the writer makes, the decoder must give back.
    if (size > 0 && size <= 4096) {
        // The first byte picks the escape and the rest is the data. A one-byte input therefore
        // tests the empty source, for which the decoder must still return a buffer.
        std::vector<uint8_t> source(data + 1, data + size);
        tools::LzsOptions options;
        options.escape = data[0];
        const std::vector<uint8_t> file = tools::writeLzs(source, options);
        u8* back = lzsDecodeFile(file.data(), file.size(), n);
        if (!back || n != source.size() || (n && std::memcmp(back, source.data(), n) != 0))
            std::abort();
        // Decoded buffers belong to the caller and go back through the engine's allocator.
        jn::memory::free(back);
    }
    return 0;
}
