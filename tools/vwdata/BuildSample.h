#pragma once
// What the steps of "vwdata build-sample" share: the line reader of the
// sample sources, the output folder and error reporting. Each step reads its
// sources under the sample folder and writes its files into gamedata/; a
// step that fails throws SampleError naming the source line.

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace vwdata::sample {

using Bytes = std::vector<std::uint8_t>;

struct SampleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One source line cut into fields: words split at blanks, "quoted texts"
// kept whole (with \" and \\ inside). Blank lines and lines starting with #
// are skipped by the reader.
struct SourceLine {
    std::string file;
    int number = 0;
    std::vector<std::string> fields;

    // "file:line: " for messages.
    std::string where() const;
    const std::string& at(size_t i) const;
    long integer(size_t i) const;
    double real(size_t i) const;
    // A colour written as 8 hex digits AARRGGBB.
    std::uint32_t argb(size_t i) const;
};

std::vector<SourceLine> readSource(const std::filesystem::path& path);
// The files of a folder with an extension, sorted; a missing folder is an error.
std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& dir, const std::string& ext);

struct Build {
    std::filesystem::path sampleDir;
    std::filesystem::path outDir;
    // Every code point the string lists use, for the fonts.
    std::vector<std::uint32_t> textCodePoints;

    void write(const std::string& name, const Bytes& bytes) const;
};

void buildScripts(Build& build);
void buildTables(Build& build);
void buildImages(Build& build);
void buildSounds(Build& build);
void buildAnimations(Build& build);
void buildFonts(Build& build);
void buildAreas(Build& build);

} // namespace vwdata::sample
