// The sample's textures, from images.txt. One line per file:
//   FILE FORMAT WIDTH HEIGHT PATTERN COLOUR [COLOUR] [CELL]
// FORMAT: tga32, tgagrey, tgamapped (TGA), dds32, dxt1 (DDS), imq (IMQ image
// as the unit-command stream), plumtex (PLUMTEX1, zlib).
// PATTERN: solid, checker (cells of CELL texels), vgradient (top to bottom),
// frame (a border of CELL texels in the second colour).
// Lines after a file's line paint into its picture, X and Y counted from its
// top left (see SamplePicture.h):
//   box X Y W H COLOUR
//   text ALIGN X Y SIZE COLOUR "TEXT" [WIDTH]
//   grid CELL_WIDTH CELL_HEIGHT PER_ROW   (the cells of an atlas, row by row)
//   cell N SIZE COLOUR "TEXT"              (TEXT centred in cell N of the grid)
#include "vwdata/BuildSample.h"
#include "vwdata/SamplePicture.h"

#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <map>

namespace vwdata::sample {
namespace {

constexpr std::uint32_t kBgra8Format = 0x2000001;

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

Bytes encode(const SourceLine& line, const Picture& p)
{
    const std::string& format = line.at(1);
    if (format == "tga32")
        return tools::writeTga32(p.width, p.height, p.bgra());
    if (format == "tgagrey") {
        Bytes grey;
        for (std::uint32_t c : p.argb)
            grey.push_back(std::uint8_t(c >> 16));
        return tools::writeTgaGrey(p.width, p.height, grey);
    }
    if (format == "tgamapped")
        return mappedTga(p, line);
    if (format == "dds32")
        return tools::writeDds(p.width, p.height, "", p.bgra());
    if (format == "dxt1")
        return tools::writeDds(p.width, p.height, "DXT1", bc1Of(p, line));
    if (format == "imq") {
        tools::ImqImage img;
        img.bpp = 32;
        img.stride = static_cast<std::uint16_t>(p.width * 4);
        img.rows = static_cast<std::uint16_t>(p.height);
        img.unitBytes = 4;
        img.pixels = p.bgra();
        return tools::writeImq(img);
    }
    if (format == "plumtex")
        return tools::writePlumTex(kBgra8Format, p.width, p.height, 0, p.width * 4, {}, p.bgra(), 2);
    throw SampleError(line.where() + "unknown image format " + format);
}

} // namespace

void buildImages(Build& build)
{
    struct Image {
        SourceLine line;
        Picture picture;
        int cellWidth = 0, cellHeight = 0, perRow = 0;
    };
    std::vector<Image> images;
    PicturePainter painter(build);
    for (const SourceLine& line : readSource(build.sampleDir / "images.txt")) {
        const std::string& kind = line.at(0);
        const bool paints = kind == "box" || kind == "text" || kind == "grid" || kind == "cell";
        if (!paints) {
            images.push_back({line, patternPicture(line, 4, static_cast<int>(line.integer(2)),
                                        static_cast<int>(line.integer(3)), 4096)});
            continue;
        }
        if (images.empty())
            throw SampleError(line.where() + kind + " before any image");
        Image& image = images.back();
        if (kind == "grid") {
            image.cellWidth = static_cast<int>(line.integer(1));
            image.cellHeight = static_cast<int>(line.integer(2));
            image.perRow = static_cast<int>(line.integer(3));
            if (image.cellWidth < 1 || image.cellHeight < 1 || image.perRow < 1)
                throw SampleError(line.where() + "grid cells out of range");
        } else if (kind == "cell") {
            if (image.perRow < 1)
                throw SampleError(line.where() + "cell before the image's grid");
            const long n = line.integer(1);
            if (n < 0)
                throw SampleError(line.where() + "cell out of range");
            const double x = (n % image.perRow + 0.5) * image.cellWidth;
            const double y = (n / image.perRow + 0.5) * image.cellHeight;
            painter.centredText(image.picture, line, line.at(4), x, y, static_cast<int>(line.integer(2)),
                line.argb(3), image.cellWidth - 6);
        } else {
            painter.paint(image.picture, line, 0, 0);
        }
    }
    for (const Image& image : images)
        build.write(image.line.at(0), encode(image.line, image.picture));
}

} // namespace vwdata::sample
