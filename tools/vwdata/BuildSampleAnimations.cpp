// The sample's 2D animations, from animations.txt:
//   pxd FILE OBJECT WIDTH HEIGHT PATTERN COLOUR COLOUR CELL
//   lzs NUMBER OBJECT WIDTH HEIGHT PATTERN COLOUR COLOUR CELL
//   variant SET VARIANT PATTERN COLOUR COLOUR CELL
//   anim NUMBER FRAMES X0 Y0 X1 Y1 ROTATION [once] [SET...]
//   locator NAME X Y
// A pxd or lzs line starts a file with one object and one texture (a
// checker or a frame pattern, as in images.txt, kept in a QZCMP_V1 zlib
// block); the anim lines after it give the object's animations: the texture
// as one quad going from (X0, Y0) to (X1, Y1) while it turns by ROTATION
// degrees, looping endlessly over FRAMES frames, or played once and ended
// with "once". A variant line, before the file's anim lines, adds a texture
// of the file's size as the choice VARIANT of the variant set SET; each SET
// an anim line names adds a further quad, a part named SET, that shows the
// set's choice. A locator line adds to the animation before it a part
// without a picture named NAME at (X, Y), which the game reads as a place.
// pxd files are loose; lzs files are compressed as NUMBER.lzs into
// char_lzs.arc.
#include "vwdata/BuildSample.h"

#include "writers/LzsWriter.h"
#include "writers/PackWriter.h"
#include "writers/PxdWriter.h"

#include <algorithm>

namespace vwdata::sample {
namespace {

constexpr std::uint32_t kZlibBlock = 7;

struct AnimationFile {
    bool compressed = false;
    std::string name;
    std::uint16_t number = 0;
    tools::PxdObject object;
    tools::PxdTexture texture;
    int width = 0;
    int height = 0;
    // Each variant's texture is textures[i] (after the file's own texture).
    std::vector<tools::PxdVariantSet> sets;
    std::vector<tools::PxdTexture> variantTextures;
};

// The pattern fields start at `first`: PATTERN COLOUR COLOUR CELL.
tools::PxdTexture textureOf(const SourceLine& line, size_t first, int width, int height)
{
    const std::string& pattern = line.at(first);
    const std::uint32_t c1 = line.argb(first + 1), c2 = line.argb(first + 2);
    const int cell = std::max(1, static_cast<int>(line.integer(first + 3)));
    Bytes bgra;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool second = false;
            if (pattern == "checker")
                second = ((x / cell + y / cell) & 1) != 0;
            else if (pattern == "frame")
                second = x < cell || y < cell || x >= width - cell || y >= height - cell;
            else
                throw SampleError(line.where() + "unknown pattern " + pattern);
            const std::uint32_t c = second ? c2 : c1;
            bgra.insert(bgra.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16), std::uint8_t(c >> 24)});
        }
    return tools::pxdTexture32("tex", static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height), bgra,
        kZlibBlock);
}

tools::PxdAnimation animationOf(const SourceLine& line, const AnimationFile& file)
{
    tools::PxdAnimation a;
    a.number = static_cast<std::uint16_t>(line.integer(1));
    const std::uint32_t frames = static_cast<std::uint32_t>(line.integer(2));
    if (frames < 1)
        throw SampleError(line.where() + "an animation needs at least one frame");
    bool once = false;
    // The sets shown, by their element number.
    std::vector<std::int32_t> shownSets;
    for (size_t f = 8; f < line.fields.size(); ++f) {
        if (line.at(f) == "once") {
            once = true;
            continue;
        }
        auto set = std::find_if(file.sets.begin(), file.sets.end(), [&](const auto& s) { return s.name == line.at(f); });
        if (set == file.sets.end())
            throw SampleError(line.where() + "no variant set " + line.at(f));
        shownSets.push_back(static_cast<std::int32_t>(1 + (set - file.sets.begin())));
    }
    // Looping: loop start and loop back; once: the end keyframe stops it.
    a.keyframes = once ? std::vector<tools::PxdKeyframe>{{0, 0, 0, 0}, {frames, 8, 0, 0}}
                       : std::vector<tools::PxdKeyframe>{{0, 1, 0, 0}, {frames, 2, 0, 0}};
    // The file's texture comes after the object and the variant sets.
    const std::int32_t textureElement = static_cast<std::int32_t>(1 + file.sets.size());
    a.root = tools::pxdQuadPart("quad", textureElement, static_cast<std::int16_t>(file.width),
        static_cast<std::int16_t>(file.height), static_cast<float>(line.real(3)), static_cast<float>(line.real(4)));
    tools::PxdPartKeyframe& first = a.root.keyframes[0];
    first.pivot[0] = file.width / 2.0f;
    first.pivot[1] = file.height / 2.0f;
    tools::PxdPartKeyframe last = first;
    last.frame = frames;
    last.position[0] = static_cast<float>(line.real(5));
    last.position[1] = static_cast<float>(line.real(6));
    last.rotation = static_cast<float>(line.real(7));
    a.root.keyframes.push_back(last);
    for (std::int32_t element : shownSets) {
        const std::string& name = file.sets[static_cast<size_t>(element - 1)].name;
        tools::PxdPart shown = tools::pxdQuadPart(name, element, static_cast<std::int16_t>(file.width),
            static_cast<std::int16_t>(file.height), static_cast<float>(line.real(3)), static_cast<float>(line.real(4)));
        shown.keyframes[0].pivot[0] = file.width / 2.0f;
        shown.keyframes[0].pivot[1] = file.height / 2.0f;
        a.rootSiblings.push_back(shown);
    }
    return a;
}

Bytes pxdOf(const AnimationFile& f)
{
    tools::PxdFile file;
    file.elements.push_back(f.object);
    const std::int32_t firstVariantTexture = static_cast<std::int32_t>(1 + f.sets.size() + 1);
    for (tools::PxdVariantSet set : f.sets) {
        // Entries were numbered among the variant textures; now among all elements.
        for (auto& entry : set.entries)
            entry.element += firstVariantTexture;
        file.elements.push_back(set);
    }
    file.textures.push_back(f.texture);
    for (const tools::PxdTexture& t : f.variantTextures)
        file.textures.push_back(t);
    return tools::writePxd(file);
}

} // namespace

void buildAnimations(Build& build)
{
    std::vector<AnimationFile> files;
    for (const SourceLine& line : readSource(build.sampleDir / "animations.txt")) {
        const std::string& kind = line.at(0);
        if (kind == "pxd" || kind == "lzs") {
            AnimationFile f;
            f.compressed = kind == "lzs";
            f.name = f.compressed ? std::to_string(line.integer(1)) + ".lzs" : line.at(1);
            f.number = static_cast<std::uint16_t>(f.compressed ? line.integer(1) : 0);
            f.object.name = line.at(2);
            if (f.object.name.size() > 8)
                throw SampleError(line.where() + "object names have at most 8 characters");
            f.width = static_cast<int>(line.integer(3));
            f.height = static_cast<int>(line.integer(4));
            if (f.width < 1 || f.height < 1 || f.width > 1024 || f.height > 1024)
                throw SampleError(line.where() + "texture size out of range");
            f.texture = textureOf(line, 5, f.width, f.height);
            files.push_back(std::move(f));
        } else if (kind == "variant") {
            if (files.empty())
                throw SampleError(line.where() + "variant before any pxd or lzs line");
            AnimationFile& f = files.back();
            if (!f.object.animations.empty())
                throw SampleError(line.where() + "variant lines come before the file's anim lines");
            const std::string& setName = line.at(1);
            if (setName.size() > 8 || line.at(2).size() > 8)
                throw SampleError(line.where() + "set and variant names have at most 8 characters");
            auto set = std::find_if(f.sets.begin(), f.sets.end(), [&](const auto& s) { return s.name == setName; });
            if (set == f.sets.end())
                set = f.sets.insert(f.sets.end(), tools::PxdVariantSet{setName, {}});
            set->entries.push_back({line.at(2), static_cast<std::int32_t>(f.variantTextures.size())});
            tools::PxdTexture t = textureOf(line, 3, f.width, f.height);
            t.name = "tex_" + line.at(2);
            f.variantTextures.push_back(std::move(t));
        } else if (kind == "anim") {
            if (files.empty())
                throw SampleError(line.where() + "anim before any pxd or lzs line");
            files.back().object.animations.push_back(animationOf(line, files.back()));
        } else if (kind == "locator") {
            if (files.empty() || files.back().object.animations.empty())
                throw SampleError(line.where() + "locator before any anim line");
            if (line.at(1).size() > 8)
                throw SampleError(line.where() + "locator names have at most 8 characters");
            files.back().object.animations.back().rootSiblings.push_back(tools::pxdQuadPart(
                line.at(1), -1, 0, 0, static_cast<float>(line.real(2)), static_cast<float>(line.real(3))));
        } else {
            throw SampleError(line.where() + "expected pxd, lzs, variant, anim or locator");
        }
    }
    std::vector<tools::PackFile> pack;
    for (const AnimationFile& f : files) {
        if (f.object.animations.empty())
            throw SampleError(f.name + ": no animations");
        if (f.compressed)
            pack.push_back({f.name, tools::writeLzs(pxdOf(f)), f.number});
        else
            build.write(f.name, pxdOf(f));
    }
    build.write("char_lzs.arc", tools::writePack(pack, true));
}

} // namespace vwdata::sample
