// The image readers on arbitrary files: whatever reader the first bytes pick
// must either refuse the file or decode exactly the bytes it announces.
#include "FuzzSeed.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/CImageReader.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    tools::Bytes bgra(4 * 4 * 4, 0x7F);
    vwfuzz::writeSeed("tga32", tools::writeTga32(4, 4, bgra));
    vwfuzz::writeSeed("tgagrey", tools::writeTgaGrey(4, 2, tools::Bytes(8, 9)));
    vwfuzz::writeSeed("tgamapped", tools::writeTgaMapped(2, 2, {0, 1, 1, 0}, {0xFF0000FFu, 0xFF00FF00u}, 24));
    vwfuzz::writeSeed("dds_dxt1", tools::writeDds(8, 8, "DXT1", tools::solidBc1(8, 8, 1, 2, 3)));
    vwfuzz::writeSeed("dds32", tools::writeDds(2, 2, "", tools::Bytes(16, 5)));
    for (int compression = 0; compression < 3; ++compression)
        vwfuzz::writeSeed("plumtex" + std::to_string(compression),
            tools::writePlumTex(0, 4, 4, 0, 16, {}, bgra, compression));
    tools::ImqImage imq;
    imq.stride = 8;
    imq.rows = 4;
    imq.palette.assign(256, 0xFF102030u);
    imq.pixels.assign(32, 3);
    vwfuzz::writeSeed("imq_stream", tools::writeImq(imq));
    imq.stored = true;
    vwfuzz::writeSeed("imq_stored", tools::writeImq(imq));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A private copy, so a read past the end lands in the sanitizer's red zone.
    u8* file = static_cast<u8*>(std::malloc(size ? size : 1));
    if (size)
        std::memcpy(file, data, size);
    CImageReader* reader = createImageReader(file, size, "fuzz");
    if (reader) {
        void* pixels = nullptr;
        void* palette = nullptr;
        if (reader->decode(&pixels, &palette)) {
            if (!pixels && reader->pixelBytes() != 0)
                std::abort();
            // Touch every byte the reader says it made.
            volatile u8 sum = 0;
            for (u32 i = 0; i < reader->pixelBytes(); ++i)
                sum = sum + static_cast<const u8*>(pixels)[i];
            (void)sum;
        } else if (pixels || palette) {
            std::abort(); // a failed decode hands nothing over
        }
        jn::memory::free(pixels);
        jn::memory::free(palette);
        delete reader;
    }
    std::free(file);
    return 0;
}
