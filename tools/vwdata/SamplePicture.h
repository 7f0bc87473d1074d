#pragma once
// The pictures the sample's sources paint: a pattern (solid, checker,
// vgradient or frame), then filled boxes and lines of words rendered with
// the sample font's faces (the faces of fonts.txt's first font line).
//   PATTERN COLOUR [COLOUR] [CELL]
//   box X Y W H COLOUR                       (a rectangle centred on X, Y)
//   text ALIGN X Y SIZE COLOUR "TEXT" [WIDTH] (ALIGN left or centre)
// A text's X, Y is the middle of its left edge (left) or its centre; SIZE is
// pixels to the em; a line wider than WIDTH is set smaller to fit. Whoever
// reads the line says where X, Y count from. Boxes and words must lie
// inside the picture.

#include "vwdata/BuildSample.h"

#include "writers/TextRenderer.h"

#include <memory>

namespace vwdata::sample {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // top row first

    Bytes bgra() const;
};

// The pattern whose fields start at `first`, at the given size (checked).
Picture patternPicture(const SourceLine& line, size_t first, int width, int height, int maxSize);

class PicturePainter {
public:
    explicit PicturePainter(const Build& build);
    ~PicturePainter();

    // A box or text line, its X, Y counted from (originX, originY) of the picture.
    void paint(Picture& picture, const SourceLine& line, double originX, double originY);
    // TEXT centred on (x, y) of the picture, at most maxWidth wide.
    void centredText(Picture& picture, const SourceLine& line, const std::string& text, double x, double y, int size,
        std::uint32_t colour, int maxWidth);

private:
    void text(Picture& picture, const SourceLine& line, const std::string& words, bool centred, double x, double y,
        int size, std::uint32_t colour, int maxWidth);
    tools::TextRenderer& renderer(const SourceLine& line);

    std::filesystem::path fonts_;
    std::unique_ptr<tools::TextRenderer> renderer_;
};

} // namespace vwdata::sample
