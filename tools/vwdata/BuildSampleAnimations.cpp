// The sample's 2D animations, from animations.txt:
//   pxd FILE OBJECT WIDTH HEIGHT PATTERN COLOUR COLOUR CELL
//   lzs NUMBER OBJECT WIDTH HEIGHT PATTERN COLOUR COLOUR CELL
//   variant SET VARIANT PATTERN COLOUR COLOUR CELL
//   anim NUMBER FRAMES X0 Y0 X1 Y1 ROTATION [once] [SET...]
//   picture WIDTH HEIGHT PATTERN COLOUR [COLOUR] [CELL]
//   picture as NUMBER
//   locator NAME X Y
//   box X Y W H COLOUR
//   text ALIGN X Y SIZE COLOUR "TEXT" [WIDTH]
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
// A picture line after an anim line gives that animation a picture of its
// own, of its own size, in place of the file's; after a variant line it
// gives the variant its own size and pattern (every variant of a set has
// one size); "picture as NUMBER" shows the picture of an earlier animation
// of the file. Box and text lines paint words into the picture of the line
// before them (the file's, a variant's or an animation's own), X and Y
// counted from the picture's middle (see SamplePicture.h).
// pxd files are loose; lzs files are compressed as NUMBER.lzs into
// char_lzs.arc.
#include "vwdata/BuildSample.h"
#include "vwdata/SamplePicture.h"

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
    Picture picture;
    // Each variant's picture is variantPictures[i] (after the file's own
    // picture), then the animations' own pictures.
    std::vector<tools::PxdVariantSet> sets;
    std::vector<std::string> variantNames;
    std::vector<Picture> variantPictures;
    std::vector<Picture> ownPictures;
    // The picture the box and text lines paint into.
    Picture* painting = nullptr;

    std::int32_t firstVariantTexture() const { return static_cast<std::int32_t>(1 + sets.size() + 1); }
    const Picture& setPicture(const tools::PxdVariantSet& set) const
    {
        return variantPictures[static_cast<size_t>(set.entries.front().element)];
    }
};

constexpr int kMaxSize = 1024;

tools::PxdTexture textureOf(const std::string& name, const Picture& p)
{
    return tools::pxdTexture32(
        name, static_cast<std::uint16_t>(p.width), static_cast<std::uint16_t>(p.height), p.bgra(), kZlibBlock);
}

// A part's first keyframe showing a picture of w x h about its middle.
void showWhole(tools::PxdPart& part, std::int32_t element, int w, int h)
{
    for (tools::PxdPartKeyframe& k : part.keyframes) {
        k.element = element;
        k.rect[2] = static_cast<std::int16_t>(w);
        k.rect[3] = static_cast<std::int16_t>(h);
        k.pivot[0] = w / 2.0f;
        k.pivot[1] = h / 2.0f;
    }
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
    a.root = tools::pxdQuadPart("quad", textureElement, 0, 0, static_cast<float>(line.real(3)),
        static_cast<float>(line.real(4)));
    showWhole(a.root, textureElement, file.picture.width, file.picture.height);
    tools::PxdPartKeyframe last = a.root.keyframes[0];
    last.frame = frames;
    last.position[0] = static_cast<float>(line.real(5));
    last.position[1] = static_cast<float>(line.real(6));
    last.rotation = static_cast<float>(line.real(7));
    a.root.keyframes.push_back(last);
    for (std::int32_t element : shownSets) {
        const tools::PxdVariantSet& set = file.sets[static_cast<size_t>(element - 1)];
        const Picture& first = file.setPicture(set);
        for (const auto& entry : set.entries) {
            const Picture& p = file.variantPictures[static_cast<size_t>(entry.element)];
            if (p.width != first.width || p.height != first.height)
                throw SampleError(line.where() + "the variants of set " + set.name + " differ in size");
        }
        tools::PxdPart shown = tools::pxdQuadPart(
            set.name, element, 0, 0, static_cast<float>(line.real(3)), static_cast<float>(line.real(4)));
        showWhole(shown, element, first.width, first.height);
        a.rootSiblings.push_back(shown);
    }
    return a;
}

Bytes pxdOf(const AnimationFile& f)
{
    tools::PxdFile file;
    file.elements.push_back(f.object);
    const std::int32_t firstVariantTexture = f.firstVariantTexture();
    for (tools::PxdVariantSet set : f.sets) {
        // Entries were numbered among the variant textures; now among all elements.
        for (auto& entry : set.entries)
            entry.element += firstVariantTexture;
        file.elements.push_back(set);
    }
    file.textures.push_back(textureOf("tex", f.picture));
    for (size_t i = 0; i < f.variantPictures.size(); ++i)
        file.textures.push_back(textureOf("tex_" + f.variantNames[i], f.variantPictures[i]));
    for (size_t i = 0; i < f.ownPictures.size(); ++i)
        file.textures.push_back(textureOf("tex_a" + std::to_string(i), f.ownPictures[i]));
    return tools::writePxd(file);
}

} // namespace

void buildAnimations(Build& build)
{
    std::vector<AnimationFile> files;
    PicturePainter painter(build);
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
            f.picture = patternPicture(
                line, 5, static_cast<int>(line.integer(3)), static_cast<int>(line.integer(4)), kMaxSize);
            files.push_back(std::move(f));
            files.back().painting = &files.back().picture;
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
            set->entries.push_back({line.at(2), static_cast<std::int32_t>(f.variantPictures.size())});
            f.variantNames.push_back(line.at(2));
            // Reserved whole, so that `painting` stays valid while the variants grow.
            f.variantPictures.reserve(256);
            if (f.variantPictures.size() == 256)
                throw SampleError(line.where() + "more than 256 variants");
            f.variantPictures.push_back(patternPicture(line, 3, f.picture.width, f.picture.height, kMaxSize));
            f.painting = &f.variantPictures.back();
        } else if (kind == "anim") {
            if (files.empty())
                throw SampleError(line.where() + "anim before any pxd or lzs line");
            files.back().object.animations.push_back(animationOf(line, files.back()));
            // Words after an anim line go into its own picture, once it has one.
            files.back().painting = nullptr;
        } else if (kind == "picture") {
            if (files.empty() || (files.back().object.animations.empty() && !files.back().painting))
                throw SampleError(line.where() + "picture before any variant or anim line");
            AnimationFile& f = files.back();
            if (f.object.animations.empty()) {
                if (f.variantPictures.empty() || f.painting != &f.variantPictures.back())
                    throw SampleError(line.where() + "picture before any variant or anim line");
                *f.painting = patternPicture(
                    line, 3, static_cast<int>(line.integer(1)), static_cast<int>(line.integer(2)), kMaxSize);
                continue;
            }
            tools::PxdAnimation& a = f.object.animations.back();
            const std::int32_t fileTexture = static_cast<std::int32_t>(1 + f.sets.size());
            if (a.root.keyframes.front().element != fileTexture)
                throw SampleError(line.where() + "the animation has its picture already");
            const std::int32_t firstOwn = f.firstVariantTexture() + static_cast<std::int32_t>(f.variantPictures.size());
            if (line.at(1) == "as") {
                // The picture of an earlier animation, shared rather than stored twice.
                const long number = line.integer(2);
                auto same = std::find_if(f.object.animations.begin(), f.object.animations.end() - 1,
                    [&](const tools::PxdAnimation& o) { return o.number == number; });
                if (same == f.object.animations.end() - 1 || same->root.keyframes.front().element == fileTexture)
                    throw SampleError(line.where() + "no earlier animation " + std::to_string(number)
                                      + " with a picture of its own");
                const std::int32_t element = same->root.keyframes.front().element;
                const Picture& shared = f.ownPictures[static_cast<size_t>(element - firstOwn)];
                showWhole(a.root, element, shared.width, shared.height);
                continue;
            }
            Picture p = patternPicture(line, 3, static_cast<int>(line.integer(1)), static_cast<int>(line.integer(2)),
                kMaxSize);
            f.ownPictures.reserve(1024);
            if (f.ownPictures.size() == 1024)
                throw SampleError(line.where() + "more than 1024 pictures in a file");
            const std::int32_t element = firstOwn + static_cast<std::int32_t>(f.ownPictures.size());
            showWhole(a.root, element, p.width, p.height);
            f.ownPictures.push_back(std::move(p));
            f.painting = &f.ownPictures.back();
        } else if (kind == "box" || kind == "text") {
            if (files.empty() || !files.back().painting)
                throw SampleError(line.where() + kind + " without a picture to paint into");
            Picture& p = *files.back().painting;
            painter.paint(p, line, p.width / 2.0, p.height / 2.0);
        } else if (kind == "locator") {
            if (files.empty() || files.back().object.animations.empty())
                throw SampleError(line.where() + "locator before any anim line");
            if (line.at(1).size() > 8)
                throw SampleError(line.where() + "locator names have at most 8 characters");
            files.back().object.animations.back().rootSiblings.push_back(tools::pxdQuadPart(
                line.at(1), -1, 0, 0, static_cast<float>(line.real(2)), static_cast<float>(line.real(3))));
        } else {
            throw SampleError(line.where() + "expected pxd, lzs, variant, anim, picture, locator, box or text");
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
