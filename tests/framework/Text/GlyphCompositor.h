#pragma once
// A software stand-in for the screen view in tests: composites glyph quads
// onto a 960 x 544 grey image (nearest texel, alpha blended), so a laid-out
// text can be checked and looked at without a device.

#include "framework/Text/GlyphQuad.h"

#include <cstdint>
#include <vector>

namespace texttest {

struct Atlas {
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t>* bgra = nullptr;
};

struct Screen {
    static constexpr int kWidth = 960;
    static constexpr int kHeight = 544;
    // Ink 0..255 per pixel (white glyphs over black).
    std::vector<std::uint8_t> ink = std::vector<std::uint8_t>(size_t(kWidth) * kHeight, 0);

    void draw(const GlyphQuad& q, const Atlas& atlas)
    {
        const int x0 = int(q.x), y0 = int(q.y);
        const int w = int(q.width), h = int(q.height);
        const float alpha = float(q.colour >> 24) / 255.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int sx = x0 + x, sy = y0 + y;
                if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight)
                    continue;
                const int tu = int(q.srcX + (float(x) + 0.5f) * q.srcWidth / float(w));
                const int tv = int(q.srcY + (float(y) + 0.5f) * q.srcHeight / float(h));
                if (tu < 0 || tv < 0 || tu >= atlas.width || tv >= atlas.height)
                    continue;
                const float a = float((*atlas.bgra)[(size_t(tv) * size_t(atlas.width) + size_t(tu)) * 4 + 3]) / 255.0f * alpha;
                std::uint8_t& px = ink[size_t(sy) * kWidth + size_t(sx)];
                px = std::uint8_t(float(px) * (1.0f - a) + 255.0f * a);
            }
    }

    // Pixels with ink of at least half inside [x0, x1) x [y0, y1).
    int inkIn(int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0 < 0 ? 0 : y0; y < y1 && y < kHeight; ++y)
            for (int x = x0 < 0 ? 0 : x0; x < x1 && x < kWidth; ++x)
                n += ink[size_t(y) * kWidth + size_t(x)] >= 128;
        return n;
    }
};

} // namespace texttest
