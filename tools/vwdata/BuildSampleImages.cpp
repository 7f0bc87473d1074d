// The sample's textures, from images.txt. One line per file:
//   FILE FORMAT WIDTH HEIGHT PATTERN COLOUR [COLOUR] [CELL]
// FORMAT: tga32, tgagrey, tgamapped (TGA), dds32, dxt1 (DDS), imq (IMQ image
// as the unit-command stream), plumtex (PLUMTEX1, zlib).
// PATTERN: solid, checker (cells of CELL texels), vgradient (top to bottom),
// frame (a border of CELL texels in the second colour).
#include "vwdata/BuildSample.h"

#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <algorithm>
#include <map>

namespace vwdata::sample {
namespace {

constexpr std::uint32_t kBgra8Format = 0x2000001;

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // top row first
};

std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        out |= std::uint32_t(x + (y - x) * t + 0.5) << shift;
    }
    return out;
}

Picture paint(const SourceLine& line)
{
    Picture p;
    p.width = static_cast<int>(line.integer(2));
    p.height = static_cast<int>(line.integer(3));
    if (p.width < 1 || p.height < 1 || p.width > 4096 || p.height > 4096)
        throw SampleError(line.where() + "size out of range");
    const std::string& pattern = line.at(4);
    const std::uint32_t c1 = line.argb(5);
    const std::uint32_t c2 = line.fields.size() > 6 ? line.argb(6) : c1;
    const int cell = line.fields.size() > 7 ? std::max(1, static_cast<int>(line.integer(7))) : 8;
    p.argb.resize(size_t(p.width) * p.height);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            std::uint32_t c = c1;
            if (pattern == "checker")
                c = ((x / cell + y / cell) & 1) ? c2 : c1;
            else if (pattern == "vgradient")
                c = mix(c1, c2, p.height > 1 ? double(y) / (p.height - 1) : 0.0);
            else if (pattern == "frame")
                c = (x < cell || y < cell || x >= p.width - cell || y >= p.height - cell) ? c2 : c1;
            else if (pattern != "solid")
                throw SampleError(line.where() + "unknown pattern " + pattern);
            p.argb[size_t(y) * p.width + x] = c;
        }
    return p;
}

Bytes bgraOf(const Picture& p)
{
    Bytes out;
    out.reserve(p.argb.size() * 4);
    for (std::uint32_t c : p.argb) {
        out.push_back(std::uint8_t(c));
        out.push_back(std::uint8_t(c >> 8));
        out.push_back(std::uint8_t(c >> 16));
        out.push_back(std::uint8_t(c >> 24));
    }
    return out;
}

std::uint16_t rgb565(std::uint32_t argb)
{
    return std::uint16_t((((argb >> 16) & 0xFF) >> 3) << 11 | (((argb >> 8) & 0xFF) >> 2) << 5 | ((argb & 0xFF) >> 3));
}

// Each 4 x 4 block in the colour of its top-left texel.
Bytes bc1Of(const Picture& p, const SourceLine& line)
{
    if (p.width % 4 || p.height % 4)
        throw SampleError(line.where() + "dxt1 needs a size in multiples of 4");
    Bytes out;
    for (int by = 0; by < p.height; by += 4)
        for (int bx = 0; bx < p.width; bx += 4) {
            const std::uint16_t c = rgb565(p.argb[size_t(by) * p.width + bx]);
            for (int k = 0; k < 2; ++k) {
                out.push_back(std::uint8_t(c));
                out.push_back(std::uint8_t(c >> 8));
            }
            out.insert(out.end(), 4, 0);
        }
    return out;
}

Bytes mappedTga(const Picture& p, const SourceLine& line)
{
    std::map<std::uint32_t, std::uint8_t> slots;
    std::vector<std::uint32_t> palette; // red in the low byte
    Bytes indices;
    for (std::uint32_t c : p.argb) {
        auto it = slots.find(c);
        if (it == slots.end()) {
            if (palette.size() == 256)
                throw SampleError(line.where() + "more than 256 colours");
            it = slots.emplace(c, std::uint8_t(palette.size())).first;
            palette.push_back((c & 0xFF00FF00u) | (c >> 16 & 0xFF) | (c & 0xFF) << 16);
        }
        indices.push_back(it->second);
    }
    return tools::writeTgaMapped(p.width, p.height, indices, palette, 32);
}

Bytes encode(const SourceLine& line)
{
    const Picture p = paint(line);
    const std::string& format = line.at(1);
    if (format == "tga32")
        return tools::writeTga32(p.width, p.height, bgraOf(p));
    if (format == "tgagrey") {
        Bytes grey;
        for (std::uint32_t c : p.argb)
            grey.push_back(std::uint8_t(c >> 16));
        return tools::writeTgaGrey(p.width, p.height, grey);
    }
    if (format == "tgamapped")
        return mappedTga(p, line);
    if (format == "dds32")
        return tools::writeDds(p.width, p.height, "", bgraOf(p));
    if (format == "dxt1")
        return tools::writeDds(p.width, p.height, "DXT1", bc1Of(p, line));
    if (format == "imq") {
        tools::ImqImage img;
        img.bpp = 32;
        img.stride = static_cast<std::uint16_t>(p.width * 4);
        img.rows = static_cast<std::uint16_t>(p.height);
        img.unitBytes = 4;
        img.pixels = bgraOf(p);
        return tools::writeImq(img);
    }
    if (format == "plumtex")
        return tools::writePlumTex(kBgra8Format, p.width, p.height, 0, p.width * 4, {}, bgraOf(p), 2);
    throw SampleError(line.where() + "unknown image format " + format);
}

} // namespace

void buildImages(Build& build)
{
    for (const SourceLine& line : readSource(build.sampleDir / "images.txt"))
        build.write(line.at(0), encode(line));
}

} // namespace vwdata::sample
