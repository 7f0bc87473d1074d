/*
 * Builds small pictures in memory as 32-bit ARGB pixels: patternPicture makes the background from
 * a source line, and PicturePainter lays boxes and text over it. Both kinds of drawing go through
 * checkInside first, which throws for anything past the edges, so the pixel loops index the array
 * without tests of their own. The text renderer is opened on first use from the first font line of
 * fonts.txt and then kept. Problems are thrown as SampleError with the place of the source line in
 * front.
 */
#include "vwdata/SamplePicture.h"

#include <algorithm>
#include <cmath>

namespace vwdata::sample {
namespace {

// Blends all four channels, alpha included. Adding 0.5 rounds, since the conversion cuts off: 16
// and 32 at t = 0.25 give 20.5, stored as 20. t must stay within 0 to 1, or a channel could spill
// into its neighbour.
std::uint32_t mix(std::uint32_t a, std::uint32_t b, double t)
{
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const double x = double((a >> shift) & 0xFF), y = double((b >> shift) & 0xFF);
        out |= std::uint32_t(x + (y - x) * t + 0.5) << shift;
    }
    return out;
}

// `colour` laid over `under` with its alpha times coverage (0 to 255).
std::uint32_t over(std::uint32_t under, std::uint32_t colour, unsigned coverage)
{
    const double a = double(colour >> 24) / 255.0 * coverage / 255.0;
    const double underA = double(under >> 24) / 255.0;
    // Colours are not premultiplied, so the weighted sum below is divided by the resulting alpha.
    // Channel 200 with alpha 128 over an opaque 100 comes to about 150. If both layers are fully
    // transparent, the colour is set to 0 instead of dividing by zero.
    const double outA = a + underA * (1 - a);
    std::uint32_t out = std::uint32_t(std::lround(outA * 255.0)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const double s = double((colour >> shift) & 0xFF), d = double((under >> shift) & 0xFF);
        const double c = outA > 0 ? (s * a + d * underA * (1 - a)) / outA : 0.0;
        out |= std::uint32_t(std::lround(std::clamp(c, 0.0, 255.0))) << shift;
    }
    return out;
}

void checkInside(const Picture& p, const SourceLine& line, double left, double top, double width, double height)
{
    // Touching the right or bottom edge is allowed: left 90 and width 10 fit a picture 100 wide.
    if (left < 0 || top < 0 || left + width > p.width || top + height > p.height)
        throw SampleError(line.where() + "outside the " + std::to_string(p.width) + " x " + std::to_string(p.height)
                          + " picture");
}

} // namespace

Bytes Picture::bgra() const
{
    Bytes out;
    out.reserve(argb.size() * 4);
    // Shifting the bytes out makes the order the same on any host: 0xAARRGGBB is written as BB GG
    // RR AA.
    for (std::uint32_t c : argb)
        out.insert(out.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), std::uint8_t(c >> 24)});
    return out;
}

Picture patternPicture(const SourceLine& line, size_t first, int width, int height, int maxSize)
{
    Picture p;
    p.width = width;
    p.height = height;
    // Checked before the pixels are allocated; it also guarantees at least one pixel for the loop
    // below.
    if (width < 1 || height < 1 || width > maxSize || height > maxSize)
        throw SampleError(line.where() + "size out of range");
    const std::string& pattern = line.at(first);
    const std::uint32_t c1 = line.argb(first + 1);
    // The second colour and the cell size are optional, falling back to the first colour and to 8.
    // The cell is at least 1 because the checker divides by it.
    const std::uint32_t c2 = line.fields.size() > first + 2 ? line.argb(first + 2) : c1;
    const int cell = line.fields.size() > first + 3 ? std::max(1, static_cast<int>(line.integer(first + 3))) : 8;
    p.argb.resize(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // With cells of 8, the checker gives pixel (8,0) an odd sum and so c2, while (8,8) is
            // even and gets c1. The gradient reaches c2 exactly on the last row, and a height of 1
            // is kept from dividing by zero. An unknown name throws at the first pixel.
            std::uint32_t c = c1;
            if (pattern == "checker")
                c = ((x / cell + y / cell) & 1) ? c2 : c1;
            else if (pattern == "vgradient")
                c = mix(c1, c2, height > 1 ? double(y) / (height - 1) : 0.0);
            else if (pattern == "frame")
                c = (x < cell || y < cell || x >= width - cell || y >= height - cell) ? c2 : c1;
            else if (pattern != "solid")
                throw SampleError(line.where() + "unknown pattern " + pattern);
            p.argb[size_t(y) * size_t(width) + size_t(x)] = c;
        }
    return p;
}

// Only the path is stored, so pictures without text never need fonts.txt to be readable.
PicturePainter::PicturePainter(const Build& build) : fonts_(build.sampleDir / "fonts.txt") {}
PicturePainter::~PicturePainter() = default;

tools::TextRenderer& PicturePainter::renderer(const SourceLine& line)
{
    if (renderer_)
        return *renderer_;
    // The first font line decides; if it cannot be opened this throws, and later font lines are
    // not tried.
    for (const SourceLine& font : readSource(fonts_)) {
        if (font.at(0) != "font")
            continue;
        std::vector<tools::PlfFace> faces;
        // Fields from index 6 onwards each name a face, passed on in the order written.
        for (size_t i = 6; i < font.fields.size(); ++i)
            faces.push_back({font.fields[i], 0});
        auto r = std::make_unique<tools::TextRenderer>();
        std::string why;
        if (!r->open(faces, &why))
            throw SampleError(font.where() + "cannot render the font: " + why);
        // Stored only after open succeeded, so a failure leaves renderer_ empty and the next text
        // tries again.
        renderer_ = std::move(r);
        return *renderer_;
    }
    throw SampleError(line.where() + "no font in fonts.txt to render text with");
}

void PicturePainter::paint(Picture& picture, const SourceLine& line, double originX, double originY)
{
    // A box has its position in fields 1 and 2. A text has its alignment first, which moves the
    // position to 2 and 3.
    const double x = originX + line.real(line.at(0) == "box" ? 1 : 2);
    const double y = originY + line.real(line.at(0) == "box" ? 2 : 3);
    if (line.at(0) == "box") {
        const double w = line.real(3), h = line.real(4);
        const std::uint32_t colour = line.argb(5);
        // The position is the centre of the box: x 50 with width 20 covers columns 40 to 59.
        const double left = x - w / 2, top = y - h / 2;
        checkInside(picture, line, left, top, w, h);
        // Both edges are rounded on their own, so two boxes that share an edge neither overlap nor
        // leave a gap.
        for (int py = int(std::lround(top)); py < int(std::lround(top + h)); ++py)
            for (int px = int(std::lround(left)); px < int(std::lround(left + w)); ++px) {
                std::uint32_t& c = picture.argb[size_t(py) * size_t(picture.width) + size_t(px)];
                c = over(c, colour, 255);
            }
        return;
    }
    const std::string& align = line.at(1);
    if (align != "left" && align != "centre")
        throw SampleError(line.where() + "a text is aligned left or centre, not " + align);
    const int maxWidth = line.fields.size() > 7 ? static_cast<int>(line.integer(7)) : 0;
    text(picture, line, line.at(6), align == "centre", x, y, static_cast<int>(line.integer(4)), line.argb(5),
        maxWidth);
}

// Here line serves only for error messages; the words and the layout come from the arguments.
void PicturePainter::centredText(Picture& picture, const SourceLine& line, const std::string& words, double x,
    double y, int size, std::uint32_t colour, int maxWidth)
{
    text(picture, line, words, true, x, y, size, colour, maxWidth);
}

void PicturePainter::text(Picture& picture, const SourceLine& line, const std::string& words, bool centred, double x,
    double y, int size, std::uint32_t colour, int maxWidth)
{
    tools::TextLine rendered;
    std::string why;
    if (!renderer(line).render(words, size, maxWidth, rendered, &why))
        throw SampleError(line.where() + "cannot render \"" + words + "\": " + why);
    // The line's box is centred on y; its ink sits on the baseline.
    const double left = std::round(centred ? x - rendered.width / 2.0 : x);
    // Whole-pixel positions let each coverage value fall on exactly one pixel. With y 20 and
    // height 11, 14.5 becomes 15.
    const double top = std::round(y - rendered.height / 2.0);
    checkInside(picture, line, left, top, rendered.width, rendered.height);
    for (int ry = 0; ry < rendered.height; ++ry)
        for (int rx = 0; rx < rendered.width; ++rx) {
            const unsigned coverage = rendered.coverage[size_t(ry) * size_t(rendered.width) + size_t(rx)];
            // Pixels without ink are skipped, which also keeps the colour of a fully transparent
            // pixel that `over` would reset to 0.
            if (!coverage)
                continue;
            std::uint32_t& c = picture.argb[size_t(top + ry) * size_t(picture.width) + size_t(left + rx)];
            c = over(c, colour, coverage);
        }
}

} // namespace vwdata::sample
