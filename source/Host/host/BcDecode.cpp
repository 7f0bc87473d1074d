#include "Host/host/BcDecode.h"

#include <cstring>

namespace {

// The Host layer sits below the engine's own integer names.
using u8 = std::uint8_t;
using u16 = std::uint16_t;
using u32 = std::uint32_t;
using u64 = std::uint64_t;

void expand565(u16 c, u8* rgb)
{
    u32 r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    rgb[0] = static_cast<u8>((r << 3) | (r >> 2));
    rgb[1] = static_cast<u8>((g << 2) | (g >> 4));
    rgb[2] = static_cast<u8>((b << 3) | (b >> 2));
}

// The colour half of every block: four colours from two end points and 2-bit indices.
void colourBlock(const u8* block, bool allowTransparent, u8 out[16][4])
{
    u16 c0 = static_cast<u16>(block[0] | (block[1] << 8));
    u16 c1 = static_cast<u16>(block[2] | (block[3] << 8));
    u8 palette[4][4];
    expand565(c0, palette[0]);
    expand565(c1, palette[1]);
    palette[0][3] = palette[1][3] = 255;
    if (c0 > c1 || !allowTransparent) {
        for (int i = 0; i < 3; ++i) {
            palette[2][i] = static_cast<u8>((2 * palette[0][i] + palette[1][i]) / 3);
            palette[3][i] = static_cast<u8>((palette[0][i] + 2 * palette[1][i]) / 3);
        }
        palette[2][3] = palette[3][3] = 255;
    } else {
        for (int i = 0; i < 3; ++i)
            palette[2][i] = static_cast<u8>((palette[0][i] + palette[1][i]) / 2);
        palette[2][3] = 255;
        palette[3][0] = palette[3][1] = palette[3][2] = palette[3][3] = 0;
    }
    u32 bits = static_cast<u32>(block[4]) | (static_cast<u32>(block[5]) << 8) | (static_cast<u32>(block[6]) << 16)
        | (static_cast<u32>(block[7]) << 24);
    for (int i = 0; i < 16; ++i)
        std::memcpy(out[i], palette[(bits >> (2 * i)) & 3], 4);
}

} // namespace

u64 bcDataSize(u32 width, u32 height, u32 blockBytes)
{
    return ((static_cast<u64>(width) + 3) / 4) * ((static_cast<u64>(height) + 3) / 4) * blockBytes;
}

bool bcDecodeToRgba(u32 format, const u8* bc, size_t bcSize, u32 width, u32 height, u8* rgba)
{
    if (format < 1 || format > 3)
        return false;
    const u32 blockBytes = format == 1 ? 8 : 16;
    if (bcSize < bcDataSize(width, height, blockBytes))
        return false;
    const u32 bw = (width + 3) / 4, bh = (height + 3) / 4;
    for (u32 by = 0; by < bh; ++by) {
        for (u32 bx = 0; bx < bw; ++bx) {
            const u8* block = bc + (static_cast<u64>(by) * bw + bx) * blockBytes;
            u8 texels[16][4];
            if (format == 1) {
                colourBlock(block, true, texels);
            } else {
                colourBlock(block + 8, false, texels);
                if (format == 2) {
                    for (int i = 0; i < 16; ++i) {
                        u8 a = static_cast<u8>((block[i / 2] >> ((i & 1) * 4)) & 15);
                        texels[i][3] = static_cast<u8>(a * 17);
                    }
                } else {
                    u8 a[8];
                    a[0] = block[0];
                    a[1] = block[1];
                    if (a[0] > a[1]) {
                        for (int i = 1; i < 7; ++i)
                            a[i + 1] = static_cast<u8>(((7 - i) * a[0] + i * a[1]) / 7);
                    } else {
                        for (int i = 1; i < 5; ++i)
                            a[i + 1] = static_cast<u8>(((5 - i) * a[0] + i * a[1]) / 5);
                        a[6] = 0;
                        a[7] = 255;
                    }
                    u64 bits = 0;
                    for (int i = 0; i < 6; ++i)
                        bits |= static_cast<u64>(block[2 + i]) << (8 * i);
                    for (int i = 0; i < 16; ++i)
                        texels[i][3] = a[(bits >> (3 * i)) & 7];
                }
            }
            for (u32 i = 0; i < 16; ++i) {
                u32 x = bx * 4 + (i & 3), y = by * 4 + (i >> 2);
                if (x < width && y < height)
                    std::memcpy(rgba + (static_cast<u64>(y) * width + x) * 4, texels[i], 4);
            }
        }
    }
    return true;
}
