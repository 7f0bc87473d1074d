#pragma once
// What the sample's source files say a picture is, for the tests that read
// it back from the screen: a line of a source cut into words, and the
// pictures and animations of animations.txt.

#include "game/SampleData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

// The RGB of an AARRGGBB colour word.
inline unsigned rgbOf(const std::string& argb) { return unsigned(std::stoul(argb, nullptr, 16) & 0xFFFFFFu); }

// A picture of animations.txt: its size, pattern colours and cell.
struct AnimationPicture {
    int width = 0, height = 0, cell = 1;
    unsigned first = 0, second = 0;
};

// `file` is a loose file's name ("ch6030.pxd") or a packed one's number ("4007").
inline AnimationPicture animationPicture(const std::string& file)
{
    // pxd FILE OBJECT W H PATTERN COLOUR COLOUR CELL, or lzs NUMBER ...
    const bool loose = file.find('.') != std::string::npos;
    const std::vector<std::string> w = sourceLine(sampleSources() / "animations.txt", (loose ? "pxd " : "lzs ") + file);
    if (w.size() < 9)
        return {};
    return {std::stoi(w[3]), std::stoi(w[4]), std::stoi(w[8]), rgbOf(w[6]), rgbOf(w[7])};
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

} // namespace vwtest
