/*
 * Turns one line of UTF-8 text into an 8-bit coverage bitmap. Faces are opened first and kept in
 * the object, since rendering refuses to run without one. Each character is then matched to a face
 * and glyph index, and one layout routine runs over those glyphs: without a target to measure the
 * line and narrow it, then with one to draw it. Failures return false with a reason through the
 * optional string.
 */
#include "writers/TextRenderer.h"

#include "writers/FreeTypeLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {
namespace {

bool fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

std::string codeName(std::uint32_t code)
{
    // Even a full 32-bit value fits: two prefix characters, eight hex digits and the terminator
    // make 11 bytes.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(code));
    return buf;
}

struct Glyph {
    FT_Face face;
    FT_UInt index;
};

} // namespace

TextRenderer::TextRenderer() = default;
// Defaulted here because the header only forward-declares FreeTypeLibrary, and unique_ptr needs
// the complete type to delete it.
TextRenderer::~TextRenderer() = default;

bool TextRenderer::open(const std::vector<PlfFace>& faces, std::string* why)
{
    ft_ = std::make_unique<FreeTypeLibrary>();
    if (FT_Init_FreeType(&ft_->library))
        return fail(why, "FreeType did not start");
    for (const PlfFace& f : faces) {
        FT_Face face = nullptr;
        if (FT_New_Face(ft_->library, f.path.c_str(), f.faceIndex, &face))
            return fail(why, f.path + ": not a font FreeType can open");
        ft_->faces.push_back(face);
    }
    if (ft_->faces.empty())
        return fail(why, "no face to render text with");
    return true;
}

bool TextRenderer::render(const std::string& utf8, int pixelSize, int maxWidth, TextLine& out, std::string* why)
{
    if (!ft_ || ft_->faces.empty())
        return fail(why, "no face to render text with");
    if (pixelSize < 1 || pixelSize > 512)
        return fail(why, "text size out of range");
    const std::vector<std::uint32_t> codes = codePointsOf(utf8);
    if (codes.empty())
        return fail(why, "empty text");
    std::vector<Glyph> glyphs;
    for (std::uint32_t code : codes) {
        Glyph g{nullptr, 0};
        for (FT_Face face : ft_->faces)
            if (const FT_UInt index = FT_Get_Char_Index(face, code)) {
                // FreeType returns index 0 for a character the face lacks, so the first nonzero
                // index wins.
                g = {face, index};
                break;
            }
        if (!g.face)
            return fail(why, "no face has the character " + codeName(code));
        glyphs.push_back(g);
    }

    // The pen's advance at a size, in whole pixels, and the ink drawn at it.
    auto lay = [&](int size, TextLine* line) -> int {
        int pen = 0;
        for (const Glyph& g : glyphs) {
            if (FT_Set_Pixel_Sizes(g.face, 0, FT_UInt(size)) || FT_Load_Glyph(g.face, g.index, FT_LOAD_DEFAULT))
                continue;
            const FT_GlyphSlot slot = g.face->glyph;
            if (line && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = slot->bitmap;
                for (unsigned row = 0; row < bm.rows; ++row)
                    for (unsigned col = 0; col < bm.width; ++col) {
                        const int x = pen + slot->bitmap_left + int(col);
                        const int y = line->baseline - slot->bitmap_top + int(row);
                        // Ink outside the box, such as a glyph reaching left of the first pen
                        // position, is clipped.
                        if (x < 0 || y < 0 || x >= line->width || y >= line->height)
                            continue;
                        std::uint8_t& c = line->coverage[size_t(y) * size_t(line->width) + size_t(x)];
                        // Keeping the larger value stops a glyph's empty margin from erasing its
                        // neighbour's ink.
                        c = std::max(c, bm.buffer[row * unsigned(bm.pitch) + col]);
                    }
            }
            // Advances are in 1/64 pixel; the shift drops the fraction.
            pen += int(slot->advance.x >> 6);
        }
        return pen;
    };

    int size = pixelSize;
    int width = lay(size, nullptr);
    if (maxWidth > 0 && width > maxWidth) {
        // Scales in proportion, rounding down: size 40 measuring 300 against a limit of 200 gives
        // 26.
        size = std::max(1, int(std::floor(double(size) * maxWidth / width)));
        // Rounding of the advances can leave a pixel or two over.
        while (size > 1 && (width = lay(size, nullptr)) > maxWidth)
            --size;
    }
    // Reset only after every check has passed, so a failed call leaves the caller's line
    // untouched.
    out = {};
    out.pixelSize = size;
    out.width = std::max(1, width);
    // Size 32 gives 42 rows, 10 of them below the baseline.
    out.height = int(std::ceil(size * 1.3));
    out.baseline = size;
    out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
    lay(size, &out);
    return true;
}

} // namespace tools
