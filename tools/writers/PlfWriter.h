#pragma once
// Writer of the .plf bitmap fonts and their textures: glyph entries into the
// file, glyph cells rendered from a TrueType/OpenType file with FreeType into
// a white texture whose alpha is the coverage.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

using Bytes = std::vector<std::uint8_t>;

struct PlfGlyph {
    std::uint32_t code = 0;
    std::uint16_t u = 0;
    std::uint16_t v = 0;
};

struct PlfFont {
    // Header byte 1: twice the cell width (the default advance) on screen.
    std::uint8_t doubleCellWidth = 64;
    // Header byte 2: the square cell size in texels.
    std::uint8_t cellSize = 64;
    std::vector<PlfGlyph> glyphs;
};

// The file: 32 bytes of zeros, the header, the entries sorted by code.
Bytes writePlf(const PlfFont& font);
// A file with the header fields and entries exactly as given (count included),
// for fixtures the reader must refuse.
Bytes writePlfRaw(std::uint8_t doubleCellWidth, std::uint8_t cellSize, std::uint16_t count,
    const std::vector<PlfGlyph>& entries);

struct PlfAtlas {
    PlfFont font;
    int width = 0;
    int height = 0;
    // Top row first, white with the glyph coverage as alpha.
    Bytes bgra;
};

// A face of a TrueType/OpenType file (faceIndex picks one of a collection).
struct PlfFace {
    std::string path;
    int faceIndex = 0;
};

// Renders every code point of `codes` (duplicates once) from the first of
// `faces` that has it into cells of the font's cell size, row by row in a
// texture `textureWidth` texels wide, with empty texels between the cells and
// along the texture's edges. Characters of the ASCII width tables start at
// the cell's left edge (the pen advances by their table width), and in a font
// of more than 300 glyphs, which the windows lay out with the narrower
// wide-font table, they are rendered at six tenths of the size; the others are
// centred. Every glyph is drawn into its cell against the fine offset the
// windows' layout gives its character, so that laid-out text stands on one
// baseline. Codes no face has are left out.
bool renderPlfAtlas(const std::vector<PlfFace>& faces, const std::vector<std::uint32_t>& codes,
    std::uint8_t doubleCellWidth, std::uint8_t cellSize, int textureWidth, PlfAtlas& out, std::string* why);

// The code points of a UTF-8 text (for picking the glyphs sample texts need).
std::vector<std::uint32_t> codePointsOf(const std::string& utf8);

} // namespace tools
