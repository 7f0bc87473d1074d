/*
 * Builds a set of tiny images in memory and passes each encoded result to writeSeed, which drops
 * it when no seed folder is set. The names must stay distinct, since a repeated name overwrites
 * the earlier seed.
 */
#pragma once
// Seeds for the targets that take image files: what our writers make, one
// of each kind the readers know (indexed, block-compressed with narrow sides,
// every container compression, IMQ streams and stored rows).

#include "FuzzSeed.h"

#include "Graphics/Texture/TextureFormats.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <cstring>
#include <string>

namespace vwfuzz {

inline void writeImageSeeds()
{
    tools::Bytes bgra(8 * 8 * 4);
    // The value wraps at 256, so byte 37 holds 259 - 256 = 3.
    for (size_t i = 0; i < bgra.size(); ++i)
        bgra[i] = static_cast<u8>(i * 7);
    writeSeed("tga32", tools::writeTga32(8, 8, bgra));
    writeSeed("tgagrey", tools::writeTgaGrey(4, 2, tools::Bytes(8, 9)));
    writeSeed("tgamapped", tools::writeTgaMapped(3, 2, {0, 1, 1, 0, 1, 0}, {0xFF0000FFu, 0xFF00FF00u}, 32));
    writeSeed("dds32", tools::writeDds(2, 2, "", tools::Bytes(16, 5)));
    for (const char* fourCC : {"DXT1", "DXT3", "DXT5"}) {
        // A 4x4 block takes 8 bytes in DXT1 and 16 in the other two. The 8x8 image has four
        // blocks, 32 or 64 bytes; the 2x12 one still needs a full block across, so three.
        const int block = std::strcmp(fourCC, "DXT1") == 0 ? 8 : 16;
        writeSeed(std::string("dds_") + fourCC, tools::writeDds(8, 8, fourCC, tools::Bytes(4 * block, 0x5A)));
        writeSeed(std::string("dds_narrow_") + fourCC,
            tools::writeDds(2, 12, fourCC, tools::Bytes(3 * block, 0xA5)));
    }
    const std::vector<u32> palette = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0x80808080u};
    for (int compression = 0; compression < 3; ++compression) {
        const std::string c = std::to_string(compression);
        writeSeed("plumtex_bgra" + c,
            tools::writePlumTex(texture_format::kBgra8, 8, 8, 0, 32, {}, bgra, compression));
        writeSeed("plumtex_pal8_" + c,
            tools::writePlumTex(texture_format::kIndexed8, 8, 8, 0, 8, palette, tools::Bytes(64, 2), compression));
    }
    writeSeed("plumtex_pal4",
        tools::writePlumTex(texture_format::kIndexed4, 5, 3, 0, 3, palette, tools::Bytes(8, 0x31), 0));
    // One pixel by six rounds up to one block by two, hence 16 bytes.
    writeSeed("plumtex_bc1", tools::writePlumTex(texture_format::kBc1, 1, 6, 0, 8, {}, tools::Bytes(16, 3), 2));
    writeSeed("plumtex_565", tools::writePlumTex(0x1000001, 4, 4, 0, 8, {}, tools::Bytes(32, 0x3C), 0));
    tools::ImqImage imq;
    imq.stride = 8;
    imq.rows = 4;
    imq.palette.assign(256, 0xFF102030u);
    imq.pixels.assign(32, 3);
    writeSeed("imq_stream", tools::writeImq(imq));
    // Only the flag changes, so both seeds carry the same pixels and palette.
    imq.stored = true;
    writeSeed("imq_stored", tools::writeImq(imq));
    // A fresh image, so the palette and the stored flag above do not carry over.
    tools::ImqImage wide;
    wide.bpp = 16;
    wide.stride = 8;
    wide.rows = 2;
    wide.pixels.assign(16, 0x77);
    writeSeed("imq16", tools::writeImq(wide));
}

} // namespace vwfuzz
