// The line reader of the sample sources.
#include "vwdata/BuildSample.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

namespace vwdata::sample {
namespace {

// Turns a source text file into SourceLine records and gives checked access to their fields.
// readSource runs each line through splitFields and keeps those that are neither blank nor
// comments. The typed getters fetch their text through at, so a missing field and a malformed one
// both raise SampleError with the file and line from where(). Conversion happens only when a
// caller asks for a field, so a bad number goes unnoticed until then.
std::vector<std::string> splitFields(const std::string& text, const std::string& where)
{
    std::vector<std::string> fields;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        std::string field;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                // A backslash takes the next character literally: \" puts a quote in the text, and
                // \n gives a plain n, not a line break.
                if (d == '\\' && i < text.size())
                    d = text[i++];
                field += d;
            }
            if (!closed)
                throw SampleError(where + "unterminated quoted text");
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                field += text[i++];
        }
        // Pushed even when empty, so "" still counts as a field and the indices after it hold.
        fields.push_back(field);
    }
    return fields;
}

} // namespace

std::string SourceLine::where() const { return file + ":" + std::to_string(number) + ": "; }

const std::string& SourceLine::at(size_t i) const
{
    if (i >= fields.size())
        throw SampleError(where() + "expected at least " + std::to_string(i + 1) + " fields");
    return fields[i];
}

long SourceLine::integer(size_t i) const
{
    const std::string& s = at(i);
    char* end = nullptr;
    errno = 0;
    // Base 0 lets the prefix choose the base: 0x10 reads as 16 and 010 as 8. An out-of-range value
    // shows only in errno, hence the reset above.
    long v = std::strtol(s.c_str(), &end, 0);
    if (s.empty() || *end || errno)
        throw SampleError(where() + "not an integer: " + s);
    return v;
}

double SourceLine::real(size_t i) const
{
    const std::string& s = at(i);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end)
        throw SampleError(where() + "not a number: " + s);
    return v;
}

std::uint32_t SourceLine::argb(size_t i) const
{
    const std::string& s = at(i);
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 16);
    // Exactly eight characters, so alpha cannot be left out: FF0000 is refused, FFFF0000 is opaque
    // red.
    if (s.size() != 8 || *end)
        throw SampleError(where() + "not a colour (AARRGGBB): " + s);
    return static_cast<std::uint32_t>(v);
}

std::vector<std::filesystem::path> filesWithExtension(const std::filesystem::path& dir, const std::string& ext)
{
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::is_directory(dir))
        throw SampleError("missing folder " + dir.string());
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ext)
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting keeps the build order the same between runs.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<SourceLine> readSource(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw SampleError("cannot read " + path.string());
    std::vector<SourceLine> lines;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are dropped, so messages give the line's place in
        // the file.
        ++number;
        SourceLine line{path.filename().string(), number, {}};
        line.fields = splitFields(text, line.where());
        if (line.fields.empty() || line.fields[0][0] == '#')
            continue;
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace vwdata::sample
