// The sample's fonts, from fonts.txt:
//   font FILE TEXTURE DOUBLE_CELL_WIDTH CELL_SIZE TEXTURE_WIDTH FACE...
//   glyphs "TEXT"
// Each font holds the printable ASCII characters, every character of the
// string lists and those of the glyphs lines, rendered from the first face
// (a TrueType/OpenType file) that has them into a 32-bit TGA texture.
#include "vwdata/BuildSample.h"

#include "writers/ImageWriters.h"
#include "writers/PlfWriter.h"

namespace vwdata::sample {

void buildFonts(Build& build)
{
    const std::vector<SourceLine> lines = readSource(build.sampleDir / "fonts.txt");
    std::vector<std::uint32_t> codes;
    for (std::uint32_t c = 0x20; c < 0x7F; ++c)
        codes.push_back(c);
    codes.insert(codes.end(), build.textCodePoints.begin(), build.textCodePoints.end());
    for (const SourceLine& line : lines)
        if (line.at(0) == "glyphs")
            for (std::uint32_t c : tools::codePointsOf(line.at(1)))
                codes.push_back(c);
    for (const SourceLine& line : lines) {
        if (line.at(0) == "glyphs")
            continue;
        if (line.at(0) != "font")
            throw SampleError(line.where() + "expected font or glyphs");
        std::vector<tools::PlfFace> faces;
        for (size_t i = 6; i < line.fields.size(); ++i)
            faces.push_back({line.fields[i], 0});
        if (faces.empty())
            throw SampleError(line.where() + "a font needs at least one face");
        tools::PlfAtlas atlas;
        std::string why;
        if (!tools::renderPlfAtlas(faces, codes, static_cast<std::uint8_t>(line.integer(3)),
                static_cast<std::uint8_t>(line.integer(4)), static_cast<int>(line.integer(5)), atlas, &why))
            throw SampleError(line.where() + "cannot render the font: " + why);
        build.write(line.at(1), tools::writePlf(atlas.font));
        build.write(line.at(2), tools::writeTga32(atlas.width, atlas.height, atlas.bgra));
    }
}

} // namespace vwdata::sample
