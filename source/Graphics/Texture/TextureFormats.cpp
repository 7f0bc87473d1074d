/*
 * Translates packed format codes into DXGI formats, the upper bits choosing a table and the low 20
 * bits an entry in it, and supplies the block, texel and power-of-two sizes from which textures
 * are laid out.
 */
#include "Graphics/Texture/TextureFormats.h"

namespace texture_format {

using namespace dxgi;

DXGI_FORMAT deviceFormat(u32 code)
{
    // Entry 0 of each table is UNKNOWN. The 4-bit entry 1 maps to the wider R8, which
    // CGraTexture::createDeviceObjects refuses for such pixels.
    static const DXGI_FORMAT bits4[] = {DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_BC1_UNORM};
    static const DXGI_FORMAT bits8[] = {DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_BC2_UNORM,
        DXGI_FORMAT_BC3_UNORM, DXGI_FORMAT_A8_UNORM, DXGI_FORMAT_R8_UNORM};
    static const DXGI_FORMAT bits16[] = {DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_B5G6R5_UNORM, DXGI_FORMAT_B5G5R5A1_UNORM,
        DXGI_FORMAT_B4G4R4A4_UNORM, DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R16_FLOAT};
    static const DXGI_FORMAT bits32[] = {DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM,
        DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R11G11B10_FLOAT,
        DXGI_FORMAT_R32_FLOAT};
    static const DXGI_FORMAT bits64[] = {DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R32G32_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT};
    static const DXGI_FORMAT bits128[] = {DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_R32G32B32A32_FLOAT};

    // The code 0x800003 has 8 bits and index 3, so BC3. An index past its table gives UNKNOWN, and
    // so does kNone, whose size comes out as -1.
    const u32 index = code & 0xFFFFF;
    auto pick = [index](const DXGI_FORMAT* table, u32 n) { return index < n ? table[index] : DXGI_FORMAT_UNKNOWN; };
    switch (bitsOf(code)) {
    case 4: return pick(bits4, 3);
    case 8: return pick(bits8, 6);
    case 16: return pick(bits16, 6);
    case 32: return pick(bits32, 8);
    case 64: return pick(bits64, 3);
    case 128: return pick(bits128, 2);
    default: return DXGI_FORMAT_UNKNOWN;
    }
}

u32 blockBytes(DXGI_FORMAT f)
{
    // A block covers 16 texels, so 8 bytes are 4 bits per texel and 16 bytes are 8, matching the
    // sizes in the codes.
    switch (f) {
    case DXGI_FORMAT_BC1_UNORM: return 8;
    case DXGI_FORMAT_BC2_UNORM:
    case DXGI_FORMAT_BC3_UNORM: return 16;
    default: return 0;
    }
}

u32 texelBits(DXGI_FORMAT f)
{
    switch (f) {
    case DXGI_FORMAT_R8_UNORM:
    case DXGI_FORMAT_A8_UNORM: return 8;
    case DXGI_FORMAT_B5G6R5_UNORM:
    case DXGI_FORMAT_B5G5R5A1_UNORM:
    case DXGI_FORMAT_B4G4R4A4_UNORM:
    case DXGI_FORMAT_R8G8_UNORM:
    case DXGI_FORMAT_R16_FLOAT: return 16;
    case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_R8G8B8A8_UNORM:
    case DXGI_FORMAT_R11G11B10_FLOAT:
    case DXGI_FORMAT_R32_FLOAT: return 32;
    case DXGI_FORMAT_R32G32_FLOAT:
    case DXGI_FORMAT_R16G16B16A16_FLOAT: return 64;
    case DXGI_FORMAT_R32G32B32A32_FLOAT: return 128;
    default: return 0;
    }
}

u32 powerOfTwoAtLeast(u32 x)
{
    u32 p = 1;
    // 100 gives 128. The second condition stops at the top bit, since one more shift would make p
    // zero and the loop endless.
    while (p < x && p < 0x80000000u)
        p <<= 1;
    return p;
}

} // namespace texture_format
