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

inline std::vector<std::string> wordsOf(const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> out;
    for (std::string w; words >> w;)
        out.push_back(w);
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

// A picture of animations.txt: its size, pattern, colours and cell. A
// "frame" is the first colour inside a border of the second, a cell wide;
// a "checker" alternates the two cell by cell, the first at the top left.
struct AnimationPicture {
    int width = 0, height = 0, cell = 1;
    std::string pattern;
    unsigned first = 0, second = 0;

    // The colour at (u, v) of the picture's own pixels.
    unsigned colourAt(double u, double v) const
    {
        if (pattern == "frame")
            return u < cell || v < cell || u >= width - cell || v >= height - cell ? second : first;
        return (int(u) / cell + int(v) / cell) % 2 == 0 ? first : second;
    }
    // The middles of its cells, drawn centred on (x, y) of the logical
    // screen, that do not show their colour.
    int cellsAmiss(const Picture& shown, double x, double y, int tolerance = 8) const
    {
        int amiss = 0;
        for (int cy = 0; cy < height / cell; ++cy)
            for (int cx = 0; cx < width / cell; ++cx) {
                const double u = (cx + 0.5) * cell, v = (cy + 0.5) * cell;
                const unsigned char* px = shown.at(x - width / 2.0 + u, y - height / 2.0 + v);
                amiss += Picture::near(px, colourAt(u, v), tolerance) ? 0 : 1;
            }
        return amiss;
    }
};

// `file` is a loose file's name ("ch6030.pxd") or a packed one's number ("4007").
inline AnimationPicture animationPicture(const std::string& file)
{
    // pxd FILE OBJECT W H PATTERN COLOUR COLOUR CELL, or lzs NUMBER ...
    const bool loose = file.find('.') != std::string::npos;
    const std::vector<std::string> w = sourceLine(sampleSources() / "animations.txt", (loose ? "pxd " : "lzs ") + file);
    if (w.size() < 9)
        return {};
    return {std::stoi(w[3]), std::stoi(w[4]), std::stoi(w[8]), w[5], rgbOf(w[6]), rgbOf(w[7])};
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
