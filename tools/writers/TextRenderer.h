#pragma once
// Renders single lines of UTF-8 text with FreeType into coverage bitmaps,
// each character from the first face that has it, for words painted into
// pictures at build time.

#include "writers/PlfWriter.h"

#include <memory>
#include <string>
#include <vector>

namespace tools {

struct FreeTypeLibrary;

// One rendered line: `coverage` is width x height bytes, top row first. The
// box is the same for every text of a size (1.3 em high, the baseline one em
// down), so lines of one size stand on one baseline whatever their letters.
struct TextLine {
    int width = 0;
    int height = 0;
    int baseline = 0;
    int pixelSize = 0; // the size rendered, after any narrowing
    Bytes coverage;
};

class TextRenderer {
public:
    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Opens the faces, in the order characters are looked up in them.
    bool open(const std::vector<PlfFace>& faces, std::string* why);
    // The text at `pixelSize` pixels to the em; with maxWidth above 0 a line
    // wider than that is rendered again at the size that fits. False (with
    // the reason) for an empty text or a character no face has.
    bool render(const std::string& utf8, int pixelSize, int maxWidth, TextLine& out, std::string* why);

private:
    std::unique_ptr<FreeTypeLibrary> ft_;
};

} // namespace tools
