// The sample's areas and map tables, from areas/*.txt.
//
// An area source (NAME.txt becomes NAME.vlwk) starts with
//   area WIDTH HEIGHT START_X START_Y COLOUR     every block framed in COLOUR
// or with "like OTHER" (OTHER.txt first, then the lines that follow), then:
//   block X Y COLOUR                            the block's own colour
//   ground X0 Y0 X1 Y1                          only the blocks from (X0, Y0) to
//                                               (X1, Y1) have ground; the others
//                                               are unlit void with a small black
//                                               picture, so a wide area stays small
//   cell X Y CX CY FLAGS [surface=T,L,R,B] [light=T,L,R,B]
//   wall X Y LAYER SIDE X1 Y1 X2 Y2 [required=F,F,F] [blocking=F,F,F]
//   object KIND RESOURCE X Y [options]          an object record
//   set LEFT TOP RIGHT BOTTOM                   a placement set
//   variant WEIGHT                              a variant of the last set
//   record KIND RESOURCE X Y [options]          a record of the last variant
//   image WIDTH HEIGHT COLOUR                   a bank image, numbered from 0
//   sprite IMAGE X Y W H [sprite options]
// Record options: anim= dir= se=ID,RANGE required= blocking= move=X/Y/Z,...
// event=X/Y/Z,... vars=V,... group= links=L,... target=
// Sprite options: rotation= scale= flip=X,Y brightness= hidden= flag=
// parts=MODE depth=D0,D1 part=I/X/Y/W/H/U/V/TW/TH (once per part).
//
// maps.txt (first line "maps") becomes the three map tables:
//   map ID NAME [scroll=0|1] [textures=N,...] [layery=...] [layerx=...] [part=X,Y]
//   scrollx ID FACTOR/SPEED,... (nine layers)
//   scrolly ID FACTOR/SPEED,... [shift=S,...]
#include "vwdata/BuildSample.h"

#include "writers/AreaWriter.h"
#include "writers/ImageWriters.h"
#include "writers/MapTableWriter.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace vwdata::sample {
namespace {

using Options = std::map<std::string, std::vector<std::string>>;

// Turns each text source in the areas folder into one area file, or into the three map tables if
// its first line is "maps". For an area, readArea passes the lines one by one to applyLine, which
// collects them in an AreaSource; areaFrom makes the block pictures only after the last line, so a
// block or ground line counts wherever it stands. Optional fields go through optionsOf and then
// fill, one or points, which check the values as they convert them. Bad input throws SampleError,
// which ends the build.
std::vector<std::string> split(const std::string& s, char by)
{
    std::vector<std::string> parts;
    std::stringstream in(s);
    std::string part;
    // An empty part between two separators is kept, but none follows a trailing one: "1,,2" gives
    // three parts, "1,2," gives two and an empty string gives none.
    while (std::getline(in, part, by))
        parts.push_back(part);
    return parts;
}

// The key=value fields from `first` on; "part" may repeat.
Options optionsOf(const SourceLine& line, size_t first)
{
    Options options;
    for (size_t i = first; i < line.fields.size(); ++i) {
        const std::string& f = line.fields[i];
        const size_t eq = f.find('=');
        if (eq == std::string::npos || eq == 0)
            throw SampleError(line.where() + "expected key=value: " + f);
        // Values of a repeated key are added to the earlier ones, so "links=1 links=2" means the
        // same as "links=1,2". This is what lets a sprite have several part= fields.
        auto& values = options[f.substr(0, eq)];
        for (const std::string& v : split(f.substr(eq + 1), ','))
            values.push_back(v);
    }
    return options;
}

long number(const SourceLine& line, const std::string& s)
{
    char* end = nullptr;
    // Base 0 takes the base from the prefix: "0x10" is 16 and "010" is 8, so decimal numbers must
    // not be padded with zeros.
    const long v = std::strtol(s.c_str(), &end, 0);
    // strtol stops at the first character it can't use, so anything left over, as in "12a", is an
    // error. An empty string leaves nothing over and needs its own test.
    if (s.empty() || *end)
        throw SampleError(line.where() + "not an integer: " + s);
    return v;
}

float realNumber(const SourceLine& line, const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (s.empty() || *end)
        throw SampleError(line.where() + "not a number: " + s);
    return float(v);
}

// Copies the values of an option into a fixed array. A missing key leaves the array as it was, and
// a short list changes only its first elements: "required=5" sets the first of three and keeps the
// other two. The caller's initial values are therefore the defaults. An empty value, as in "1,,2",
// is refused by the number readers.
template <class T, size_t N>
void fill(const SourceLine& line, const Options& o, const char* key, T (&out)[N])
{
    auto it = o.find(key);
    if (it == o.end())
        return;
    if (it->second.size() > N)
        throw SampleError(line.where() + key + " takes at most " + std::to_string(N) + " values");
    for (size_t i = 0; i < it->second.size(); ++i) {
        if constexpr (std::is_floating_point_v<T>)
            out[i] = realNumber(line, it->second[i]);
        else
            out[i] = T(number(line, it->second[i]));
    }
}

// Starts the one-element array from the current value, so a missing key writes the default back
// unchanged. More than one value is an error.
template <class T>
void one(const SourceLine& line, const Options& o, const char* key, T& out)
{
    T values[1] = {out};
    fill(line, o, key, values);
    out = values[0];
}

// Commas have already separated the points in optionsOf, so the coordinates within a point are
// separated by slashes: "move=1/2/0,3/4/0" gives two points. A missing key gives an empty list.
std::vector<tools::AreaPoint> points(const SourceLine& line, const Options& o, const char* key)
{
    std::vector<tools::AreaPoint> out;
    auto it = o.find(key);
    if (it == o.end())
        return out;
    for (const std::string& p : it->second) {
        const std::vector<std::string> xyz = split(p, '/');
        if (xyz.size() != 3)
            throw SampleError(line.where() + "a point is X/Y/Z: " + p);
        out.push_back({realNumber(line, xyz[0]), realNumber(line, xyz[1]), realNumber(line, xyz[2])});
    }
    if (out.size() > 8)
        throw SampleError(line.where() + "at most 8 points");
    return out;
}

// Serves both object and record lines, which have the same fields in the same places; field 0 is
// the line's kind.
tools::AreaObject objectFrom(const SourceLine& line)
{
    tools::AreaObject o;
    o.kind = std::int32_t(line.integer(1));
    o.resourceId = std::int32_t(line.integer(2));
    o.x = std::int32_t(line.integer(3));
    o.y = std::int32_t(line.integer(4));
    const Options opt = optionsOf(line, 5);
    one(line, opt, "anim", o.animation);
    one(line, opt, "dir", o.direction);
    // The pair starts from the members' own defaults, so "se=5" sets the id and keeps the default
    // range.
    std::int32_t se[2] = {o.loopSeId, o.seRange};
    fill(line, opt, "se", se);
    o.loopSeId = se[0];
    o.seRange = se[1];
    fill(line, opt, "required", o.required);
    fill(line, opt, "blocking", o.blocking);
    o.moveAbout = points(line, opt, "move");
    o.eventPoints = points(line, opt, "event");
    fill(line, opt, "vars", o.variables);
    one(line, opt, "group", o.group);
    fill(line, opt, "links", o.links);
    one(line, opt, "target", o.eventTarget);
    return o;
}

tools::AreaSprite spriteFrom(const SourceLine& line)
{
    tools::AreaSprite s;
    s.imageId = std::int32_t(line.integer(1));
    s.x = std::int32_t(line.integer(2));
    s.y = std::int32_t(line.integer(3));
    s.w = std::int32_t(line.integer(4));
    s.h = std::int32_t(line.integer(5));
    const Options opt = optionsOf(line, 6);
    one(line, opt, "rotation", s.rotation);
    one(line, opt, "scale", s.scale);
    // Unlike the se pair in objectFrom, this one starts at 0, so a sprite without flip= gets 0 in
    // both members whatever their defaults are. The depth pair below works the same way.
    std::int32_t flip[2] = {0, 0};
    fill(line, opt, "flip", flip);
    s.flipX = flip[0];
    s.flipY = flip[1];
    one(line, opt, "brightness", s.brightness);
    one(line, opt, "hidden", s.hidden);
    one(line, opt, "flag", s.flag);
    one(line, opt, "parts", s.partsMode);
    std::int32_t depth[2] = {0, 0};
    fill(line, opt, "depth", depth);
    s.depthOffset0 = depth[0];
    s.depthOffset1 = depth[1];
    if (auto it = opt.find("part"); it != opt.end()) {
        for (const std::string& p : it->second) {
            const std::vector<std::string> v = split(p, '/');
            if (v.size() != 9)
                throw SampleError(line.where() + "a part is I/X/Y/W/H/U/V/TW/TH: " + p);
            // The first value picks the slot, so parts may come in any order, a repeated number
            // replaces the earlier part and slots not named keep their defaults. The range must be
            // checked before the value is used as an index.
            const long i = number(line, v[0]);
            if (i < 0 || i > 3)
                throw SampleError(line.where() + "part number 0 to 3");
            s.parts[i] = {realNumber(line, v[1]), realNumber(line, v[2]), realNumber(line, v[3]),
                realNumber(line, v[4])};
            s.partAreas[i] = {realNumber(line, v[5]), realNumber(line, v[6]), realNumber(line, v[7]),
                realNumber(line, v[8])};
        }
    }
    return s;
}

// A block-sized picture in `argb` with a darker two-texel frame, so the grid
// shows when the sample runs.
Bytes framedImage(int width, int height, std::uint32_t argb)
{
    // Halves each colour channel and keeps the alpha. The shift moves the lowest bit of each
    // channel into the top of the next one, and the 7F masks clear it: 0xFF404040 shifts to
    // 0x7FA02020, is masked to 0x00202020 and ends as 0xFF202020.
    const std::uint32_t dark = (argb & 0xFF000000u) | ((argb >> 1) & 0x007F7F7Fu);
    Bytes bgra(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // A picture at most four texels wide or high is all frame.
            const bool edge = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const std::uint32_t c = edge ? dark : argb;
            std::uint8_t* p = &bgra[(size_t(y) * width + x) * 4];
            // Storing byte by byte gives blue, green, red, alpha whatever the byte order of the
            // host.
            p[0] = std::uint8_t(c);
            p[1] = std::uint8_t(c >> 8);
            p[2] = std::uint8_t(c >> 16);
            p[3] = std::uint8_t(c >> 24);
        }
    return tools::writeTga32(width, height, bgra);
}

// Everything gathered from one area source and the sources it is like. The colours and the ground
// are kept beside the description because they only matter once areaFrom makes the pictures.
struct AreaSource {
    tools::AreaDescription area;
    std::uint32_t colour = 0xFF404040u;
    // Keyed by y * width + x, the same index as area.blocks: with a width of 4, block (1, 2) has
    // key 9. Blocks without an entry use the area's colour.
    std::map<std::uint64_t, std::uint32_t> blockColours;
    // The blocks with ground, corners included; every block when unset.
    bool hasGround = false;
    long groundFrom[2] = {0, 0}, groundTo[2] = {0, 0};

    bool onGround(std::uint64_t x, std::uint64_t y) const
    {
        return !hasGround
            || (long(x) >= groundFrom[0] && long(x) <= groundTo[0] && long(y) >= groundFrom[1] && long(y) <= groundTo[1]);
    }
};

// Declared ahead because readArea and applyLine call each other through "like" lines.
void readArea(const std::filesystem::path& path, AreaSource& src, std::set<std::string>& seen);

// Finds the block named by fields 1 and 2, so it fits only line kinds that start with X Y. The
// negative test must come before the casts to unsigned. The reference is good until an area line
// replaces the blocks.
tools::AreaBlock& blockAt(AreaSource& src, const SourceLine& line)
{
    const long x = line.integer(1), y = line.integer(2);
    if (x < 0 || y < 0 || std::uint64_t(x) >= src.area.width || std::uint64_t(y) >= src.area.height)
        throw SampleError(line.where() + "block outside the grid");
    return src.area.blocks[std::uint64_t(y) * src.area.width + std::uint64_t(x)];
}

// Applies one source line to src. Lines build on what came before: a variant goes to the last set
// and a record to the last variant, so their order in the source matters.
void applyLine(const std::filesystem::path& path, AreaSource& src, const SourceLine& line, std::set<std::string>& seen)
{
    const std::string& kind = line.at(0);
    tools::AreaDescription& a = src.area;
    if (kind == "like") {
        // Reads the other source, from the same folder, into the same src. The lines that follow
        // then add objects, walls and images to it, or replace its block colours and ground.
        readArea(path.parent_path() / (line.at(1) + ".txt"), src, seen);
    } else if (kind == "area") {
        const long w = line.integer(1), h = line.integer(2);
        if (w < 1 || h < 1 || w > 256 || h > 256)
            throw SampleError(line.where() + "grid size 1 to 256 blocks a side");
        a.width = std::uint32_t(w);
        a.height = std::uint32_t(h);
        a.startX = std::int32_t(line.integer(3));
        a.startY = std::int32_t(line.integer(4));
        src.colour = line.argb(5);
        // Fills the grid with default blocks. Both sides are at least 1, so the list is no longer
        // empty, which is how the next test knows that an area line has been read.
        a.blocks.assign(size_t(w) * size_t(h), tools::AreaBlock{});
    } else if (a.blocks.empty()) {
        throw SampleError(line.where() + "the first line is \"area ...\" or \"like ...\"");
    } else if (kind == "block") {
        // Called only for its bounds check, which also makes the casts in the next line valid.
        blockAt(src, line);
        src.blockColours[std::uint64_t(line.integer(2)) * a.width + std::uint64_t(line.integer(1))] = line.argb(3);
    } else if (kind == "ground") {
        const long x0 = line.integer(1), y0 = line.integer(2), x1 = line.integer(3), y1 = line.integer(4);
        if (x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 || std::uint64_t(x1) >= a.width || std::uint64_t(y1) >= a.height)
            throw SampleError(line.where() + "ground from one block of the grid to another right of and below it");
        // There is one ground rectangle: a later ground line replaces the earlier one instead of
        // adding to it.
        src.hasGround = true;
        src.groundFrom[0] = x0;
        src.groundFrom[1] = y0;
        src.groundTo[0] = x1;
        src.groundTo[1] = y1;
    } else if (kind == "cell") {
        tools::AreaBlock& b = blockAt(src, line);
        const long cx = line.integer(3), cy = line.integer(4);
        if (cx < 0 || cx > 3 || cy < 0 || cy > 3)
            throw SampleError(line.where() + "cell column and row 0 to 3");
        // Cells are stored column by column, unlike the blocks, which go row by row: column 2, row
        // 1 is cell 2 * 4 + 1 = 9.
        tools::AreaHitCell& c = b.cells[size_t(cx * 4 + cy)];
        c.flags = std::uint32_t(line.integer(5));
        // A second line for the same cell replaces its flags, but surface and light values it
        // doesn't give stay as the earlier line set them.
        const Options opt = optionsOf(line, 6);
        fill(line, opt, "surface", c.surface);
        fill(line, opt, "light", c.light);
    } else if (kind == "wall") {
        tools::AreaWall w;
        w.layer = std::int32_t(line.integer(3));
        w.side = std::int32_t(line.integer(4));
        w.x1 = std::int32_t(line.integer(5));
        w.y1 = std::int32_t(line.integer(6));
        w.x2 = std::int32_t(line.integer(7));
        w.y2 = std::int32_t(line.integer(8));
        const Options opt = optionsOf(line, 9);
        fill(line, opt, "required", w.required);
        fill(line, opt, "blocking", w.blocking);
        blockAt(src, line).walls.push_back(w);
    } else if (kind == "object") {
        a.objects.push_back(objectFrom(line));
    } else if (kind == "set") {
        tools::AreaSet s;
        s.left = std::int32_t(line.integer(1));
        s.top = std::int32_t(line.integer(2));
        s.right = std::int32_t(line.integer(3));
        s.bottom = std::int32_t(line.integer(4));
        a.sets.push_back(s);
    } else if (kind == "variant") {
        // The empty test comes first because back() on an empty list is undefined. After a "like"
        // line the last set may be one from the other source, and the variant is then added to
        // that.
        if (a.sets.empty() || a.sets.back().variants.size() == 4)
            throw SampleError(line.where() + "a variant needs a set with fewer than 4 variants");
        a.sets.back().variants.push_back({std::int32_t(line.integer(1)), {}});
    } else if (kind == "record") {
        if (a.sets.empty() || a.sets.back().variants.empty() || a.sets.back().variants.back().records.size() == 8)
            throw SampleError(line.where() + "a record needs a variant with fewer than 8 records");
        a.sets.back().variants.back().records.push_back(objectFrom(line));
    } else if (kind == "image") {
        const long w = line.integer(1), h = line.integer(2);
        if (w < 1 || h < 1 || w > 1024 || h > 1024)
            throw SampleError(line.where() + "image size 1 to 1024");
        // A bank image's number is its position in this list. If a "like" source brought three
        // images, the first image line after it makes number 3.
        a.bankImages.push_back({framedImage(int(w), int(h), line.argb(3)), false});
    } else if (kind == "sprite") {
        a.sprites.push_back(spriteFrom(line));
    } else {
        throw SampleError(line.where() + "unknown line " + kind);
    }
}

void readArea(const std::filesystem::path& path, AreaSource& src, std::set<std::string>& seen)
{
    // The path is entered before its lines are read, so when A is like B and B is like A, the
    // second visit to A throws instead of recursing without end.
    if (!seen.insert(path.string()).second)
        throw SampleError(path.string() + ": areas that are like each other in a circle");
    for (const SourceLine& line : readSource(path))
        applyLine(path, src, line, seen);
}

Bytes areaFrom(const std::filesystem::path& path)
{
    AreaSource src;
    std::set<std::string> seen;
    readArea(path, src, seen);
    // Reached when the source has no lines at all, since any other first line has already thrown
    // in applyLine.
    if (src.area.blocks.empty())
        throw SampleError(path.string() + ": no area line");
    for (std::uint64_t key = 0; key < src.area.blocks.size(); ++key) {
        auto it = src.blockColours.find(key);
        tools::AreaImage& image = src.area.blocks[key].image;
        // The key is taken apart again into column and row: with a width of 10, key 23 is block
        // (3, 2). The ground test comes first, so a block outside the ground is black even if a
        // block line gave it a colour.
        if (!src.onGround(key % src.area.width, key / src.area.width))
            image.file = tools::solidBlockImage(0xFF000000u, 8, 8);
        else
            image.file = framedImage(256, 256, it != src.blockColours.end() ? it->second : src.colour);
    }
    return tools::writeArea(src.area);
}

// Reads the id and the layer list that scrollx and scrolly lines share. "1/0,0.5/2" sets factor 1
// and speed 0 for the first layer, 0.5 and 2 for the second; layers not listed keep their
// defaults.
void scrollPairs(const SourceLine& line, tools::MapScrollEntry& e)
{
    e.id = std::uint32_t(line.integer(1));
    const std::vector<std::string> layers = split(line.at(2), ',');
    if (layers.size() > size_t(tools::MapScrollEntry::kLayers))
        throw SampleError(line.where() + "at most nine layers");
    for (size_t l = 0; l < layers.size(); ++l) {
        const std::vector<std::string> fs = split(layers[l], '/');
        if (fs.size() != 2)
            throw SampleError(line.where() + "a layer is FACTOR/SPEED: " + layers[l]);
        e.factor[l] = realNumber(line, fs[0]);
        e.speed[l] = realNumber(line, fs[1]);
    }
}

void buildMapTables(Build& build, const std::vector<SourceLine>& lines)
{
    std::vector<tools::MapListEntry> maps;
    std::vector<tools::MapScrollEntry> scrollX, scrollY;
    for (size_t i = 1; i < lines.size(); ++i) {
        const SourceLine& line = lines[i];
        const std::string& kind = line.at(0);
        if (kind == "map") {
            tools::MapListEntry e;
            e.id = std::uint32_t(line.integer(1));
            e.name = line.at(2);
            if (e.name.size() > 31)
                throw SampleError(line.where() + "map name longer than 31 characters");
            const Options opt = optionsOf(line, 3);
            one(line, opt, "scroll", e.scrollLayers);
            fill(line, opt, "textures", e.textureCount);
            fill(line, opt, "layery", e.layerY);
            fill(line, opt, "layerx", e.layerX);
            std::int32_t part[2] = {0, 0};
            fill(line, opt, "part", part);
            e.partX = part[0];
            e.partY = part[1];
            maps.push_back(e);
        } else if (kind == "scrollx") {
            tools::MapScrollEntry e;
            scrollPairs(line, e);
            scrollX.push_back(e);
        } else if (kind == "scrolly") {
            tools::MapScrollEntry e;
            scrollPairs(line, e);
            // Only scrolly lines have options; fields after the layer list of a scrollx line are
            // not read.
            fill(line, optionsOf(line, 3), "shift", e.yShift);
            scrollY.push_back(e);
        } else {
            throw SampleError(line.where() + "expected map, scrollx or scrolly");
        }
    }
    auto byId = [](const auto& a, const auto& b) { return a.id < b.id; };
    // The index searches by bisection, so the records go in ascending ids.
    std::stable_sort(maps.begin(), maps.end(), byId);
    // The sort is stable and drops nothing, so records with equal ids stay in source order.
    std::stable_sort(scrollX.begin(), scrollX.end(), byId);
    std::stable_sort(scrollY.begin(), scrollY.end(), byId);
    // The three names are fixed and all are written even if a table has no records. Keep to one
    // maps source, as a second would replace these files.
    build.write("MapListDataBase.dat", tools::writeMapList(maps));
    build.write("MapScrollX.dat", tools::writeMapScrollX(scrollX));
    build.write("MapScrollY.dat", tools::writeMapScrollY(scrollY));
}

} // namespace

// Needs build.sampleDir and build.outDir to be set. Every area source gets its own output file,
// including one that exists only for others to be like.
void buildAreas(Build& build)
{
    for (const auto& path : filesWithExtension(build.sampleDir / "areas", ".txt")) {
        const std::vector<SourceLine> lines = readSource(path);
        // The lines read here only decide the kind of source; areaFrom reads the file again
        // through readArea, which also follows its "like" lines. A source without lines goes to
        // areaFrom too and is refused there.
        if (!lines.empty() && lines[0].at(0) == "maps")
            buildMapTables(build, lines);
        else
            build.write(path.stem().string() + ".vlwk", areaFrom(path));
    }
}

} // namespace vwdata::sample
