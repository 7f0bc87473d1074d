#include "writers/PlfWriter.h"

#include "framework/Text/GlyphMetrics.h"

#include "writers/FreeTypeLibrary.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

void put16(Bytes& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

bool fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

bool inAsciiTable(std::uint32_t c) { return c >= 0x20 && c <= 0x7D; }

// Fonts of more than this many glyphs are laid out with the wide advance
// table, whose ASCII advances are close to six tenths of the narrow table's;
// their ASCII glyphs are drawn that much smaller so they do not run into
// each other.
constexpr size_t kNarrowGlyphLimit = 300;
constexpr double kWideAsciiScale = 0.6;

// Cells lie this many texels apart and as far from the texture's edges, so
// that linear sampling at a cell's border reads empty texels, never the ink
// of the neighbouring cell.
constexpr int kCellGap = 2;

// At scale 1 the windows draw a cell (cell size texels square) as a quad of
// half the header's double cell width by 32 pixels.
constexpr double kCellPixelHeight = 32.0;

// Texels to move a glyph's ink within its cell against a layout offset of
// `pixels`. The layout truncates glyph positions to whole pixels, so at a
// whole-pixel pen the offset it applies is floor(pixels).
int againstLayoutOffset(float pixels, double texelsPerPixel)
{
    return int(std::lround(-std::floor(pixels) * texelsPerPixel));
}

// The layout moves single characters by fine offsets (left by dx cell widths,
// down by dy half cell sizes); the ink is drawn the other way within the
// cell, so that every glyph lands on the pen and on the cell's baseline.
void cancelFineOffset(std::uint32_t code, bool wide, std::uint8_t doubleCellWidth, std::uint8_t cellSize,
    int& dx, int& dy)
{
    const GlyphFineOffset o = glyphFineOffset(code, wide);
    const int cellWidth = doubleCellWidth / 2;
    const int halfCellSize = cellSize / 2;
    dx = againstLayoutOffset(float(cellWidth) * -o.dx, double(cellSize) / cellWidth);
    dy = againstLayoutOffset(float(halfCellSize) * o.dy, cellSize / kCellPixelHeight);
}

} // namespace

Bytes writePlfRaw(std::uint8_t doubleCellWidth, std::uint8_t cellSize, std::uint16_t count,
    const std::vector<PlfGlyph>& entries)
{
    Bytes b(32, 0);
    b.push_back(0);
    b.push_back(doubleCellWidth);
    b.push_back(cellSize);
    b.push_back(0);
    b.push_back(0);
    b.push_back(0);
    put16(b, count);
    for (const PlfGlyph& g : entries) {
        put16(b, g.u);
        put16(b, g.v);
        put32(b, g.code);
    }
    return b;
}

Bytes writePlf(const PlfFont& font)
{
    std::vector<PlfGlyph> glyphs = font.glyphs;
    std::sort(glyphs.begin(), glyphs.end(), [](const PlfGlyph& a, const PlfGlyph& b) { return a.code < b.code; });
    glyphs.erase(std::unique(glyphs.begin(), glyphs.end(),
                     [](const PlfGlyph& a, const PlfGlyph& b) { return a.code == b.code; }),
        glyphs.end());
    if (glyphs.size() > 0xFFFF)
        glyphs.resize(0xFFFF);
    return writePlfRaw(font.doubleCellWidth, font.cellSize, std::uint16_t(glyphs.size()), glyphs);
}

std::vector<std::uint32_t> codePointsOf(const std::string& utf8)
{
    std::vector<std::uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = std::uint8_t(utf8[i]);
        int len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (i + len > utf8.size())
            len = 1;
        std::uint32_t c = len == 1 ? lead : lead & (0x7F >> len);
        for (int k = 1; k < len; ++k)
            c = (c << 6) | (std::uint8_t(utf8[i + k]) & 0x3F);
        out.push_back(c);
        i += size_t(len);
    }
    return out;
}

bool renderPlfAtlas(const std::vector<PlfFace>& faces, const std::vector<std::uint32_t>& codes,
    std::uint8_t doubleCellWidth, std::uint8_t cellSize, int textureWidth, PlfAtlas& out, std::string* why)
{
    if (cellSize == 0 || doubleCellWidth < 2 || textureWidth < cellSize)
        return fail(why, "cell size or texture width unusable");
    FreeTypeLibrary ft;
    if (FT_Init_FreeType(&ft.library))
        return fail(why, "FreeType did not start");
    // The glyph's em fills most of the cell, the rest is room for descenders.
    const int pixelSize = int(std::lround(cellSize * 0.8));
    const int baseline = int(std::lround(cellSize * 0.8));
    for (const PlfFace& f : faces) {
        FT_Face face = nullptr;
        if (FT_New_Face(ft.library, f.path.c_str(), f.faceIndex, &face))
            return fail(why, f.path + ": not a font FreeType can open");
        ft.faces.push_back(face);
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)))
            return fail(why, f.path + ": no scalable size");
    }

    std::vector<std::uint32_t> wanted = codes;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());

    // Which face draws each code; codes no face has are left out.
    std::vector<std::pair<std::uint32_t, std::pair<FT_Face, FT_UInt>>> found;
    for (std::uint32_t code : wanted)
        for (FT_Face candidate : ft.faces)
            if (const FT_UInt index = FT_Get_Char_Index(candidate, code)) {
                found.push_back({code, {candidate, index}});
                break;
            }
    const bool wide = found.size() > kNarrowGlyphLimit;
    const int asciiPixelSize = wide ? int(std::lround(pixelSize * kWideAsciiScale)) : pixelSize;

    struct Cell {
        std::uint32_t code;
        Bytes coverage; // cellSize x cellSize
    };
    std::vector<Cell> cells;
    for (const auto& [code, where] : found) {
        const auto [face, index] = where;
        const int size = inAsciiTable(code) ? asciiPixelSize : pixelSize;
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)))
            continue;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Cell cell{code, Bytes(size_t(cellSize) * cellSize, 0)};
        int shiftX = 0, shiftY = 0;
        cancelFineOffset(code, wide, doubleCellWidth, cellSize, shiftX, shiftY);
        const int left = (inAsciiTable(code) ? 1 : (int(cellSize) - int(bm.width)) / 2) + shiftX;
        const int top = baseline - slot->bitmap_top + shiftY;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                const int x = left + int(col);
                const int y = top + int(row);
                if (x < 0 || y < 0 || x >= cellSize || y >= cellSize)
                    continue;
                cell.coverage[size_t(y) * cellSize + size_t(x)] = bm.buffer[row * unsigned(bm.pitch) + col];
            }
        cells.push_back(std::move(cell));
    }

    const int stride = cellSize + kCellGap;
    const int perRow = (textureWidth - kCellGap) / stride;
    if (perRow < 1)
        return fail(why, "texture too narrow for a cell and its gaps");
    const int rows = (int(cells.size()) + perRow - 1) / perRow;
    int height = 1;
    while (height < kCellGap + rows * stride)
        height *= 2;
    if (height > 0xFFFF || textureWidth > 0xFFFF)
        return fail(why, "too many glyphs for one texture");

    out = PlfAtlas{};
    out.font.doubleCellWidth = doubleCellWidth;
    out.font.cellSize = cellSize;
    out.width = textureWidth;
    out.height = height;
    // White everywhere, gaps included, so filtering at a glyph's edge blends
    // its alpha only, never in a dark colour.
    out.bgra.assign(size_t(textureWidth) * size_t(height) * 4, 255);
    for (size_t i = 3; i < out.bgra.size(); i += 4)
        out.bgra[i] = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        const int u = kCellGap + int(i % size_t(perRow)) * stride;
        const int v = kCellGap + int(i / size_t(perRow)) * stride;
        out.font.glyphs.push_back({cells[i].code, std::uint16_t(u), std::uint16_t(v)});
        for (int y = 0; y < cellSize; ++y)
            for (int x = 0; x < cellSize; ++x) {
                std::uint8_t* px = &out.bgra[(size_t(v + y) * size_t(textureWidth) + size_t(u + x)) * 4];
                px[3] = cells[i].coverage[size_t(y) * cellSize + size_t(x)];
            }
    }
    return true;
}

} // namespace tools
