#pragma once
// What the sample's picture sources say the screens look like, for tests
// that read a run's back buffer: the menu animations' pictures
// (animations.txt), the textures (images.txt), and where the pause menu
// draws the old town's minimap cells.

#include "game/Picture.h"
#include "game/SampleData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vwtest {

// A source line cut into fields: words at blanks, a "quoted text" whole.
inline std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < line.size();) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
        } else if (line[i] == '"') {
            std::string text;
            for (++i; i < line.size() && line[i] != '"'; ++i)
                text += line[i] == '\\' && i + 1 < line.size() ? line[++i] : line[i];
            out.push_back(text);
            ++i;
        } else {
            const size_t end = line.find_first_of(" \t", i);
            out.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return out;
}

// One line of a sample source, cut into words, found by its first words.
inline std::vector<std::string> sourceLine(const std::filesystem::path& file, const std::string& start)
{
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start + " ", 0) == 0)
            return wordsOf(line);
    ADD_FAILURE() << "no line \"" << start << "\" in " << file;
    return {};
}

inline unsigned rgbOf(const std::string& argb) { return unsigned(std::stoul(argb, nullptr, 16) & 0xFFFFFFu); }

// A rectangle of a picture's own pixels that a box or a line of words of
// animations.txt paints in one colour. A text's rectangle is the most its
// letters can take (each at most an em wide), so that outside it the
// picture shows its pattern.
struct Painted {
    double left = 0, top = 0, right = 0, bottom = 0;
    unsigned colour = 0;
    bool words = false;

    bool holds(double u, double v) const { return u >= left && u < right && v >= top && v < bottom; }
};

// A picture of animations.txt: its size, pattern, colours and cell, and
// what is painted over it. A "frame" is the first colour inside a border of
// the second, a cell wide; a "checker" alternates the two cell by cell, the
// first at the top left; "solid" is the first colour.
struct AnimationPicture {
    int width = 0, height = 0, cell = 1;
    std::string pattern;
    unsigned first = 0, second = 0;
    std::vector<Painted> painted;

    // The pattern's colour at (u, v) of the picture's own pixels.
    unsigned colourAt(double u, double v) const
    {
        if (pattern == "solid")
            return first;
        if (pattern == "frame")
            return u < cell || v < cell || u >= width - cell || v >= height - cell ? second : first;
        return (int(u) / cell + int(v) / cell) % 2 == 0 ? first : second;
    }
    bool paintedAt(double u, double v) const
    {
        return std::any_of(painted.begin(), painted.end(), [&](const Painted& p) { return p.holds(u, v); });
    }
    // The middles of its cells outside what is painted, drawn centred on
    // (x, y) of the logical screen, that do not show their colour; cells
    // under the `spared` rectangles of the screen (what lies over the
    // picture) are not looked at.
    int cellsAmiss(const Picture& shown, double x, double y, int tolerance = 8,
        const std::vector<Painted>& spared = {}) const
    {
        int amiss = 0;
        for (int cy = 0; cy < height / cell; ++cy)
            for (int cx = 0; cx < width / cell; ++cx) {
                const double u = (cx + 0.5) * cell, v = (cy + 0.5) * cell;
                const double sx = x - width / 2.0 + u, sy = y - height / 2.0 + v;
                if (paintedAt(u, v)
                    || std::any_of(spared.begin(), spared.end(), [&](const Painted& p) { return p.holds(sx, sy); }))
                    continue;
                const unsigned char* px = shown.at(sx, sy);
                amiss += Picture::near(px, colourAt(u, v), tolerance) ? 0 : 1;
            }
        return amiss;
    }
    // Its whole rectangle and what it paints, drawn centred on (x, y), in
    // the logical screen's coordinates.
    Painted bounds(double x, double y) const
    {
        return {x - width / 2.0, y - height / 2.0, x + width / 2.0, y + height / 2.0};
    }
    std::vector<Painted> paintedOnScreen(double x, double y) const
    {
        std::vector<Painted> out;
        for (Painted p : painted) {
            p.left += x - width / 2.0;
            p.right += x - width / 2.0;
            p.top += y - height / 2.0;
            p.bottom += y - height / 2.0;
            out.push_back(p);
        }
        return out;
    }
    // The lines of words, drawn centred on (x, y), none of whose pixels show
    // their colour.
    int wordsMissing(const Picture& shown, double x, double y, int tolerance = 24) const
    {
        int missing = 0;
        for (const Painted& p : painted)
            if (p.words) {
                const double left = x - width / 2.0, top = y - height / 2.0;
                missing += shown.count(left + p.left, top + p.top, left + p.right, top + p.bottom, p.colour, tolerance)
                        ? 0 : 1;
            }
        return missing;
    }
};

// The pattern whose fields start at w[i]: PATTERN COLOUR [COLOUR] [CELL].
inline void readPattern(AnimationPicture& p, const std::vector<std::string>& w, size_t i)
{
    p.pattern = w[i];
    p.first = rgbOf(w[i + 1]);
    p.second = w.size() > i + 2 ? rgbOf(w[i + 2]) : p.first;
    p.cell = w.size() > i + 3 ? std::max(1, std::stoi(w[i + 3])) : 8;
}

// A box (box X Y W H COLOUR) or text (text ALIGN X Y SIZE COLOUR "TEXT"
// [WIDTH]) line, X and Y from the picture's middle.
inline Painted paintedBy(const AnimationPicture& p, const std::vector<std::string>& w)
{
    const double mx = p.width / 2.0, my = p.height / 2.0;
    if (w[0] == "box") {
        const double x = std::stod(w[1]), y = std::stod(w[2]), bw = std::stod(w[3]), bh = std::stod(w[4]);
        return {mx + x - bw / 2 - 1, my + y - bh / 2 - 1, mx + x + bw / 2 + 1, my + y + bh / 2 + 1, rgbOf(w[5]), false};
    }
    const double x = std::stod(w[2]), y = std::stod(w[3]), size = std::stod(w[4]);
    const auto letters = double(std::count_if(w[6].begin(), w[6].end(), [](char c) { return (c & 0xC0) != 0x80; }));
    double most = letters * size;
    if (w.size() > 7)
        most = std::min(most, std::stod(w[7]));
    const double left = w[1] == "left" ? x : x - most / 2;
    return {mx + left - 1, my + y - 0.65 * size - 1, mx + left + most + 1, my + y + 0.65 * size + 1, rgbOf(w[5]), true};
}

// The picture of animation `number` of a file of animations.txt (its own
// picture line, the one it shares, else the file's); number -1 is the
// file's picture. `file`
// is a loose file's name ("ch6030.pxd") or a packed one's number ("4007").
inline AnimationPicture animationPicture(const std::string& file, int number = -1)
{
    std::ifstream in(sampleSources() / "animations.txt");
    AnimationPicture filePicture, own;
    AnimationPicture* painting = nullptr;
    int sharedWith = -1; // "picture as NUMBER"

    bool inFile = false, found = number < 0;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = wordsOf(line);
        if (w.empty() || w[0][0] == '#')
            continue;
        if (w[0] == "pxd" || w[0] == "lzs") {
            if (inFile)
                break;
            inFile = w.size() >= 9 && w[1] == file;
            if (inFile) {
                filePicture.width = std::stoi(w[3]);
                filePicture.height = std::stoi(w[4]);
                readPattern(filePicture, w, 5);
                painting = &filePicture;
            }
        } else if (!inFile) {
            continue;
        } else if (w[0] == "anim" || w[0] == "variant") {
            const bool wanted = w[0] == "anim" && w[1] == std::to_string(number);
            if (found && !wanted && painting == &own)
                break;
            found = found || wanted;
            painting = wanted ? &own : nullptr;
        } else if (w[0] == "picture" && painting == &own && w[1] == "as") {
            sharedWith = std::stoi(w[2]);
        } else if (w[0] == "picture" && painting == &own) {
            own.width = std::stoi(w[1]);
            own.height = std::stoi(w[2]);
            readPattern(own, w, 3);
        } else if ((w[0] == "box" || w[0] == "text") && painting && painting->width > 0) {
            painting->painted.push_back(paintedBy(*painting, w));
        }
    }
    if (!found)
        ADD_FAILURE() << "no animation " << number << " of " << file << " in animations.txt";
    if (sharedWith >= 0)
        return animationPicture(file, sharedWith);
    return own.width > 0 ? own : filePicture;
}

// An animation of a file of animations.txt: its frames and where its
// picture's middle goes from and to, about the instance's place.
struct AnimationLine {
    int frames = 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool once = false;
};

inline AnimationLine animationLine(const std::string& file, int number)
{
    // anim NUMBER FRAMES X0 Y0 X1 Y1 ROTATION [once] ..., among the lines
    // after the file's pxd line and before the next file's.
    std::ifstream in(sampleSources() / "animations.txt");
    bool inFile = false;
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = wordsOf(line);
        if (w.empty())
            continue;
        if (w[0] == "pxd" || w[0] == "lzs")
            inFile = w.size() > 1 && w[1] == file;
        else if (inFile && w[0] == "anim" && w.size() >= 8 && w[1] == std::to_string(number))
            return {std::stoi(w[2]), std::stod(w[3]), std::stod(w[4]), std::stod(w[5]), std::stod(w[6]),
                w.size() > 8 && w[8] == "once"};
    }
    ADD_FAILURE() << "no animation " << number << " of " << file << " in animations.txt";
    return {};
}

// A texture of images.txt: its width and (first) colour.
struct Texture {
    int width = 0;
    unsigned colour = 0;
};

inline Texture texture(const std::string& file)
{
    // FILE FORMAT W H PATTERN COLOUR ...
    const std::vector<std::string> w = sourceLine(sampleSources() / "images.txt", file);
    return w.size() < 6 ? Texture{} : Texture{std::stoi(w[2]), rgbOf(w[5])};
}

// The old town's own minimap grid: cells of 512 map pixels from (2048,
// 22528), 64 a row, their marks the game flags from 31000.
struct OldTownMinimap {
    static int cellFlag(int column, int row) { return 31000 + row * 64 + column; }
    static int columnOf(double x) { return int(x - 2048) / 512; }
    static int rowOf(double y) { return int(y - 22528) / 512; }

    // The pause menu centres the player's cell, kept within the picture
    // (which lies 80 pixels lower in the old town): a picture pixel (u, v)
    // shows at (u + offsetX, v + offsetY + 80), the cells inside a border of
    // 1/16 of the picture.
    OldTownMinimap(const Texture& explored, double playerX, double playerY)
        : border(explored.width / 16), cell((explored.width - 2 * border) / 64)
    {
        offsetX = std::clamp(480 - columnOf(playerX) * cell - cell / 2 - border, 960 - explored.width, 0);
        offsetY = std::clamp(272 - rowOf(playerY) * cell - cell / 2 - border, 544 - explored.width - 80, -80);
    }
    // Where the middle of a cell shows on the logical screen.
    std::pair<double, double> cellCentre(int column, int row) const
    {
        return {offsetX + border + (column + 0.5) * cell, offsetY + border + (row + 0.5) * cell};
    }

    int border, cell, offsetX = 0, offsetY = 0;
};

} // namespace vwtest
