// IMQ headers and the unit decoder on arbitrary bytes, with both unit sizes.
#include "Core/Decode/Imq.h"
#include "FuzzSeed.h"
#include "writers/ImqWriter.h"

#include <vector>

// Seeds an 8-bit image in three forms and then runs the decoder over any input whose header is
// accepted. The same image object is changed step by step, so the stored seed keeps the palette
// and the unit size of 4 set before it.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    tools::ImqImage img;
    img.bpp = 8;
    img.stride = 24;
    img.rows = 16;
    // The first 8 columns repeat the row number and the rest follow a pattern of period 7, giving
    // both flat and varied stretches.
    for (u32 i = 0; i < 24 * 16; ++i)
        img.pixels.push_back(u8((i % 24) < 8 ? i / 24 : (i * 5) % 7));
    vwfuzz::writeSeed("stream2", tools::writeImq(img));
    img.unitBytes = 4;
    img.palette = {0xFF000000, 0xFFFFFFFF};
    vwfuzz::writeSeed("stream4", tools::writeImq(img));
    img.stored = true;
    vwfuzz::writeSeed("stored", tools::writeImq(img));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    u32 width = 0, height = 0, bpp = 0, palette = 0;
    if (!imqGetInfo(data, size, &width, &height, &bpp, &palette))
        return 0;
    ImqHeader h;
    imqReadHeader(data, size, h);
    const u64 bytes = u64(h.stride) * h.rows;
    if (bytes > (4u << 20))
        return 0;
    // The extra byte keeps the buffer from being empty when stride or rows is zero; the decoder is
    // told only the real size.
    std::vector<u8> out(size_t(bytes) + 1);
    imqDecode(out.data(), size_t(bytes), data, size, imqRowBytes(bpp, width), height);
    imqDecode(out.data(), size_t(bytes), data, size, h.stride, height);
    const u8* stream = data + h.pixelOffset;
    // Needs pixelOffset to be no larger than size, or the difference wraps; this rests on
    // imqGetInfo having accepted the header.
    const size_t streamSize = size - size_t(h.pixelOffset);
    imqDecodeUnits(stream, streamSize, 2, h.stride, out.data(), size_t(bytes));
    imqDecodeUnits(stream, streamSize, 4, h.stride, out.data(), size_t(bytes));
    return 0;
}
