#pragma once
// A back buffer the game dumped: a binary PPM, read back with the logical
// screen's coordinates.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vwtest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    bool load(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> width >> height >> maxValue;
        in.get();
        if (magic != "P6" || width <= 0 || height <= 0 || maxValue != 255)
            return false;
        rgb.resize(size_t(width) * size_t(height) * 3);
        in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size()));
        return bool(in);
    }

    // The pixel under a point of the 960 x 544 logical screen, which fills
    // the back buffer (the window is 16:9).
    const unsigned char* at(double x, double y) const
    {
        const int px = int(x * width / 960.0), py = int(y * height / 544.0);
        return &rgb[(size_t(py) * size_t(width) + size_t(px)) * 3];
    }

    // How many pixels of the logical rectangle lie within `tolerance` of the colour.
    int count(double x0, double y0, double x1, double y1, unsigned colour, int tolerance) const
    {
        int n = 0;
        for (double y = y0; y < y1; y += 2)
            for (double x = x0; x < x1; x += 2)
                n += near(at(x, y), colour, tolerance) ? 1 : 0;
        return n;
    }

    // The mean of the three channels over a logical rectangle.
    double mean(double x0, double y0, double x1, double y1) const
    {
        double sum = 0.0;
        int n = 0;
        for (double y = y0; y < y1; y += 2)
            for (double x = x0; x < x1; x += 2) {
                const unsigned char* c = at(x, y);
                sum += c[0] + c[1] + c[2];
                n += 3;
            }
        return n ? sum / n : 0.0;
    }

    // Whether the pixel is the colour scaled by one factor, of at least a
    // quarter: the way the map's light dims (or lights) a picture, each
    // channel within `tolerance`.
    static bool shadeOf(const unsigned char* p, unsigned rgbColour, int tolerance = 6)
    {
        const int want[3] = {int(rgbColour >> 16 & 0xFF), int(rgbColour >> 8 & 0xFF), int(rgbColour & 0xFF)};
        const int top = want[0] > want[1] ? (want[0] > want[2] ? 0 : 2) : (want[1] > want[2] ? 1 : 2);
        if (want[top] == 0)
            return false;
        const double k = p[top] / double(want[top]);
        if (k < 0.25)
            return false;
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - want[c] * k) > tolerance)
                return false;
        return true;
    }

    // How many back buffer pixels of the logical rectangle `shadeOf` finds.
    int countShades(double x0, double y0, double x1, double y1, unsigned rgbColour, int tolerance = 6) const
    {
        int n = 0;
        for (int py = std::max(0, int(y0 * height / 544.0)); py < std::min(height, int(y1 * height / 544.0)); ++py)
            for (int px = std::max(0, int(x0 * width / 960.0)); px < std::min(width, int(x1 * width / 960.0)); ++px)
                n += shadeOf(&rgb[(size_t(py) * size_t(width) + size_t(px)) * 3], rgbColour, tolerance) ? 1 : 0;
        return n;
    }

    static bool near(const unsigned char* p, unsigned rgbColour, int tolerance)
    {
        const int want[3] = {int(rgbColour >> 16 & 0xFF), int(rgbColour >> 8 & 0xFF), int(rgbColour & 0xFF)};
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(p[c]) - want[c]) > tolerance)
                return false;
        return true;
    }
};

} // namespace vwtest
