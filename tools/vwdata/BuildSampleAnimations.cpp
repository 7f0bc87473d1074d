// The sample's 2D animations, from animations.txt:
//   pxd FILE OBJECT WIDTH HEIGHT PATTERN COLOUR COLOUR CELL
//   lzs NUMBER OBJECT WIDTH HEIGHT PATTERN COLOUR COLOUR CELL
//   anim NUMBER FRAMES X0 Y0 X1 Y1 ROTATION
// A pxd or lzs line starts a file with one object and one texture (a
// checker or a frame pattern, as in images.txt, kept in a QZCMP_V1 zlib
// block); the anim lines after it give the object's animations: the texture
// as one quad going from (X0, Y0) to (X1, Y1) while it turns by ROTATION
// degrees, looping endlessly over FRAMES frames. pxd files are loose;
// lzs files are compressed as NUMBER.lzs into char_lzs.arc.
#include "vwdata/BuildSample.h"

#include "writers/LzsWriter.h"
#include "writers/PackWriter.h"
#include "writers/PxdWriter.h"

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
};

tools::PxdTexture textureOf(const SourceLine& line, int width, int height)
{
    const std::string& pattern = line.at(5);
    const std::uint32_t c1 = line.argb(6), c2 = line.argb(7);
    const int cell = std::max(1, static_cast<int>(line.integer(8)));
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
    a.keyframes = {{0, 1, 0, 0}, {frames, 2, 0, 0}};
    // The texture is element 1, after the object.
    a.root = tools::pxdQuadPart("quad", 1, static_cast<std::int16_t>(file.width), static_cast<std::int16_t>(file.height),
        static_cast<float>(line.real(3)), static_cast<float>(line.real(4)));
    tools::PxdPartKeyframe& first = a.root.keyframes[0];
    first.pivot[0] = file.width / 2.0f;
    first.pivot[1] = file.height / 2.0f;
    tools::PxdPartKeyframe last = first;
    last.frame = frames;
    last.position[0] = static_cast<float>(line.real(5));
    last.position[1] = static_cast<float>(line.real(6));
    last.rotation = static_cast<float>(line.real(7));
    a.root.keyframes.push_back(last);
    return a;
}

Bytes pxdOf(const AnimationFile& f)
{
    tools::PxdFile file;
    file.elements.push_back(f.object);
    file.textures.push_back(f.texture);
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
            f.texture = textureOf(line, f.width, f.height);
            files.push_back(std::move(f));
        } else if (kind == "anim") {
            if (files.empty())
                throw SampleError(line.where() + "anim before any pxd or lzs line");
            files.back().object.animations.push_back(animationOf(line, files.back()));
        } else {
            throw SampleError(line.where() + "expected pxd, lzs or anim");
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
