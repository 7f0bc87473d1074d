#pragma once
// Writes area files ("%s.vlwk") from a description of their content: the
// grid with each block's image and hit cells, the walls of each block, the
// object records, placement sets, sprites and bank images. Every field of
// every record is written as given; images are compressed to .lzs here.

#include <array>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

namespace tools {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kAreaNoFlag = 0xFFFFFFFFu;

struct AreaPoint {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct AreaHitCell {
    // Bit 0 split; unsplit: bit 1 solid; split: bits 2-5 top, left, right, bottom.
    std::uint32_t flags = 0;
    // Top (or the whole cell), left, right, bottom.
    std::int32_t surface[4] = {};
    std::int32_t light[4] = {};
};

struct AreaWall {
    std::int32_t layer = 1;
    std::int32_t side = 0;
    std::int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    std::uint32_t required[3] = {kAreaNoFlag, kAreaNoFlag, kAreaNoFlag};
    std::uint32_t blocking[3] = {kAreaNoFlag, kAreaNoFlag, kAreaNoFlag};
};

// An image file (TGA, DDS, IMQ, PLUMTEX1) compressed by the writer, or with
// `stored` the bytes written as they are (for damaged fixtures).
struct AreaImage {
    Bytes file;
    bool stored = false;
};

struct AreaBlock {
    std::uint8_t head[8] = {};
    // Column by column: cell (x / 64) x 4 + (y / 64) of the block.
    std::array<AreaHitCell, 16> cells{};
    // No image: a stored size of 0.
    AreaImage image;
    std::vector<AreaWall> walls;
};

struct AreaObject {
    std::int32_t kind = 1;
    std::int32_t resourceId = 0;
    std::int32_t x = 0, y = 0;
    std::int32_t animation = 0;
    std::int32_t direction = 2;
    std::int32_t loopSeId = -1;
    std::int32_t seRange = 0;
    std::uint32_t required[3] = {kAreaNoFlag, kAreaNoFlag, kAreaNoFlag};
    std::uint32_t blocking[3] = {kAreaNoFlag, kAreaNoFlag, kAreaNoFlag};
    // Counts written as the sizes of these (at most 8 each).
    std::vector<AreaPoint> moveAbout;
    std::vector<AreaPoint> eventPoints;
    std::int32_t variables[6] = {-1, -1, -1, -1, -1, -1};
    std::int32_t group = 0;
    std::int32_t links[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t eventTarget = -1;
    std::int32_t reserved = 0;
};

struct AreaVariant {
    std::int32_t weight = 100;
    std::vector<AreaObject> records; // at most 8
};

struct AreaSet {
    std::int32_t reserved = 0;
    std::int32_t chosenVariant = -1;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int32_t placedIds[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::int32_t placedTypes[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::vector<AreaVariant> variants; // at most 4; the count is their number
};

struct AreaSpritePart {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

struct AreaSprite {
    std::int32_t imageId = 0;
    std::int32_t x = 0, y = 0, w = 0, h = 0;
    std::int32_t rotation = 0;
    float scale = 1.0f;
    std::int32_t flipX = 0, flipY = 0;
    std::int32_t brightness = 255;
    std::int32_t hidden = 0;
    std::uint32_t flag = kAreaNoFlag;
    std::int32_t partsMode = -1;
    std::int32_t depthOffset0 = 0, depthOffset1 = 0;
    AreaSpritePart parts[4];
    AreaSpritePart partAreas[4];
    std::int32_t index = 0;
};

struct AreaDescription {
    std::int32_t startX = 0, startY = 0;
    std::uint32_t width = 0, height = 0;
    // W x H blocks, entry y x W + x; missing ones are written empty.
    std::vector<AreaBlock> blocks;
    std::vector<AreaObject> objects;
    std::vector<AreaSet> sets;
    std::vector<AreaSprite> sprites;
    std::uint8_t bankHead[8] = {};
    std::vector<AreaImage> bankImages;
};

// Where the writer put things, for tests that damage a file on purpose.
struct AreaLayout {
    std::uint32_t wallsOffset = 0;
    std::uint32_t objectsOffset = 0;
    std::uint32_t setsOffset = 0;
    std::uint32_t spritesOffset = 0;
    std::uint32_t bankOffset = 0;
    std::uint32_t blockTableOffset = 0;
};

Bytes writeArea(const AreaDescription& area, AreaLayout* layout = nullptr);

// The same file written to `out` block by block. With `pictureOf` each
// block's picture is made only as that block is written, so the blocks of
// `area` need only their cells and walls and a large area never stands in
// memory whole; without it the blocks' own images are written. `out` must
// be seekable: the block table is filled in last.
void writeArea(std::ostream& out, const AreaDescription& area,
    const std::function<AreaImage(std::uint64_t key)>& pictureOf, AreaLayout* layout = nullptr);

// 256 x 256 32-bit TGA of one colour (AARRGGBB), a block image for fixtures.
Bytes solidBlockImage(std::uint32_t argb, int width = 256, int height = 256);

} // namespace tools
