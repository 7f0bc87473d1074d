// The sample's tables and scripts.
//
// tables/NAME.txt becomes NAME.dat. Its first line says what it holds:
//   table STRIDE     rows "ID WORD...": u32 words (a word with a dot is an f32)
//   sounds           rows "ID NAME TYPE": the sound table
//   strings          rows "ID \"TEXT\" [FONT]": a string list
// scripts/NAME.lua becomes the chunk NAME of script.lub, compiled as the
// shipped bundle holds its chunks.
#include "vwdata/BuildSample.h"

#include "writers/ScriptBundleWriter.h"
#include "writers/SoundTableWriter.h"
#include "writers/StringListWriter.h"
#include "writers/TableWriter.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vwdata::sample {
namespace {

// Builds the sample's data tables and its script bundle. buildTables picks a converter from the
// first field of a file's first line and hands it all the lines; the converters start at index 1
// to step over that header. String lists also pass their text through addCodePoints, which appends
// to build.textCodePoints without dropping repeats. buildFonts reads that list, so tables have to
// be built before fonts. buildScripts shares no data with the tables.
void addCodePoints(Build& build, const std::string& utf8)
{
    size_t i = 0;
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        const int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        // Keeps the payload bits of the lead byte, fewer as the sequence grows. For C3 A9, extra
        // is 1, so C3 & 1F gives 3, and the loop makes 3 << 6 | 29 = E9.
        std::uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
        // The second condition keeps a sequence cut off by the end of the text from reading past
        // it.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        build.textCodePoints.push_back(code);
        i += size_t(extra) + 1;
    }
}

Bytes tableFrom(const std::vector<SourceLine>& lines, std::uint32_t stride)
{
    std::vector<tools::TableRecord> records;
    for (size_t i = 1; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        tools::TableRecord r;
        r.id = static_cast<std::uint32_t>(line.integer(0));
        for (size_t f = 1; f < line.fields.size(); ++f) {
            // The dot alone decides the type: 1.0 is stored as a float and 1 as an integer, so a
            // whole number in a float column still needs its dot.
            if (line.at(f).find('.') != std::string::npos)
                tools::table::putF32(r.body, static_cast<float>(line.real(f)));
            else
                tools::table::putU32(r.body, static_cast<std::uint32_t>(line.integer(f)));
        }
        // The 4 is the id, which is held outside the body. A stride of 12 therefore leaves room
        // for two words; a shorter row passes this check.
        if (r.body.size() + 4 > stride)
            throw SampleError(line.where() + "record longer than the stride");
        records.push_back(std::move(r));
    }
    return tools::writeTable(stride, records);
}

Bytes soundTableFrom(const std::vector<SourceLine>& lines)
{
    std::vector<tools::SoundTableRecord> records;
    for (size_t i = 1; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        if (line.at(1).size() > 19)
            throw SampleError(line.where() + "sound name longer than 19 characters");
        records.push_back({static_cast<std::uint32_t>(line.integer(0)), line.at(1),
            static_cast<std::int32_t>(line.integer(2))});
    }
    return tools::writeSoundTable(records);
}

Bytes stringListFrom(Build& build, const std::vector<SourceLine>& lines)
{
    std::vector<tools::StringListEntry> entries;
    for (size_t i = 1; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        tools::StringListEntry e;
        e.id = static_cast<std::uint32_t>(line.integer(0));
        e.text = line.at(1);
        e.fontType = line.fields.size() > 2 ? static_cast<std::uint32_t>(line.integer(2)) : 0;
        // Has to come before the move below, after which e.text can no longer be relied on.
        addCodePoints(build, e.text);
        entries.push_back(std::move(e));
    }
    return tools::writeStringList(std::move(entries));
}

} // namespace

void buildTables(Build& build)
{
    for (const auto& path : filesWithExtension(build.sampleDir / "tables", ".txt")) {
        const std::vector<SourceLine> lines = readSource(path);
        // A file of only blanks and comments yields no lines, and lines[0] below needs one.
        if (lines.empty())
            throw SampleError(path.string() + ": empty table source");
        const SourceLine& head = lines[0];
        Bytes bytes;
        if (head.at(0) == "table")
            bytes = tableFrom(lines, static_cast<std::uint32_t>(head.integer(1)));
        else if (head.at(0) == "sounds")
            bytes = soundTableFrom(lines);
        else if (head.at(0) == "strings")
            bytes = stringListFrom(build, lines);
        else
            throw SampleError(head.where() + "expected table, sounds or strings");
        build.write(path.stem().string() + ".dat", bytes);
    }
}

// Chunks are gathered in the sorted order of filesWithExtension and named by file stem, so
// main.lua becomes main.
void buildScripts(Build& build)
{
    std::vector<tools::ScriptSource> sources;
    for (const auto& path : filesWithExtension(build.sampleDir / "scripts", ".lua")) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back({path.stem().string(), text.str()});
    }
    try {
        // Other standard exceptions are rewrapped as SampleError, so callers have one type to
        // handle. SampleError has its own handler first, so its message passes through without the
        // added prefix.
        build.write("script.lub", tools::buildScriptBundle(sources, tools::ChunkLayout::Bit32));
    } catch (const SampleError&) {
        throw;
    } catch (const std::exception& e) {
        throw SampleError(std::string("scripts: ") + e.what());
    }
}

} // namespace vwdata::sample
