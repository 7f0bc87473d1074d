// The image readers on arbitrary files: whatever reader the first bytes pick
// must either refuse the file or decode exactly the bytes it announces.
#include "ImageSeeds.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/CImageReader.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (vwfuzz::seeding())
        vwfuzz::writeImageSeeds();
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
