// vwdata png: a binary PPM as the game writes its pictures becomes a PNG that
// a PNG reader takes: every chunk's CRC holds and the inflated rows are the
// PPM's pixels. A file that is not such a PPM is refused and nothing written.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string vwdata() { return std::string(std::getenv("VW_BUILD_DIR")) + "/vwdata"; }

// A file that can't be opened gives an empty vector, which the size and text checks in the tests
// then catch.
Bytes slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// PNG stores its numbers with the highest byte first. The caller must make sure that four bytes
// are there.
std::uint32_t be32(const Bytes& b, size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// One PNG chunk without its length and CRC, which chunksOf checks and drops.
struct Chunk {
    std::string type;
    Bytes data;
};

// The chunks after the signature; a chunk whose CRC does not hold fails the test.
std::vector<Chunk> chunksOf(const Bytes& png)
{
    std::vector<Chunk> chunks;
    // The signature takes 8 bytes, and a chunk 12 besides its data: length, type and CRC, 4 each.
    // An empty IEND is thus exactly 12 long and still enters the loop.
    for (size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = be32(png, at);
        // The length comes from the file, so it is checked before anything is copied or summed by
        // it.
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            break;
        }
        Chunk c{std::string(png.begin() + at + 4, png.begin() + at + 8),
            Bytes(png.begin() + at + 8, png.begin() + at + 8 + length)};
        // A chunk's CRC covers the type and the data but not the length, hence the start at 4 and
        // the 4 extra bytes.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + at + 4, 4 + length);
        EXPECT_EQ(be32(png, at + 8 + length), std::uint32_t(crc)) << c.type;
        chunks.push_back(c);
        at += 12 + length;
    }
    return chunks;
}

TEST(VwdataPng, APpmBecomesAPngOfTheSamePixels)
{
    vwtest::TempDir dir;
    constexpr std::uint32_t w = 5, h = 3;
    Bytes rgb;
    // With 15 pixels no channel wraps: the last one is 238, 241, 196.
    for (std::uint32_t i = 0; i < w * h; ++i)
        rgb.insert(rgb.end(), {std::uint8_t(i * 17), std::uint8_t(255 - i), std::uint8_t(i * i)});
    // A comment in the header, as other tools write them.
    const std::string header = "P6\n# from a test\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
    std::string ppm = header + std::string(rgb.begin(), rgb.end());
    dir.write("in.ppm", ppm);
    const std::string cmd = vwdata() + " png " + (dir / "in.ppm").string() + " " + (dir / "out.png").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;

    const Bytes png = slurp(dir / "out.png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    const std::vector<Chunk> chunks = chunksOf(png);
    // Exactly one IDAT is expected, so the image data below can be inflated from a single chunk.
    ASSERT_EQ(chunks.size(), 3u);
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    EXPECT_TRUE(chunks[2].data.empty());
    const Bytes& ihdr = chunks[0].data;
    ASSERT_EQ(ihdr.size(), 13u);
    EXPECT_EQ(be32(ihdr, 0), w);
    EXPECT_EQ(be32(ihdr, 4), h);
    // In order: bit depth 8, colour type 2 for RGB, then the compression, filter and interlace
    // methods, all 0.
    EXPECT_EQ(Bytes(ihdr.begin() + 8, ihdr.end()), (Bytes{8, 2, 0, 0, 0})) << "8-bit RGB, not interlaced";

    // Rows of a filter byte (0, none) and the pixels.
    Bytes rows((w * 3 + 1) * h + 1);
    // zlib takes the buffer's size here and puts the inflated size back. The rows need (5 * 3 + 1)
    // * 3 = 48 bytes and the buffer has 49, so one byte too many in the image would be counted and
    // fail the comparison with 48.
    uLongf size = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &size, chunks[1].data.data(), uLong(chunks[1].data.size())), Z_OK);
    ASSERT_EQ(size, uLongf(rows.size() - 1));
    for (std::uint32_t y = 0; y < h; ++y) {
        // A stored row is one byte longer than its pixels: row 2 starts at 32 here and at 30 in
        // the PPM data.
        const auto row = rows.begin() + y * (w * 3 + 1);
        EXPECT_EQ(row[0], 0) << "row " << y;
        EXPECT_TRUE(std::equal(row + 1, row + 1 + w * 3, rgb.begin() + y * w * 3)) << "row " << y;
    }
}

TEST(VwdataPng, AFileThatIsNotAnEightBitPpmIsRefusedAndNothingWritten)
{
    // Exactly the 12 bytes of a 2 x 2 picture with 8-bit channels. The 16-bit case takes them
    // twice, so its length is right too and only the maximum value of 65535 can give it away. In
    // the same way the zero width comes with no pixels, which agrees with its size.
    const std::string pixels(2 * 2 * 3, '\x40');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"a text PPM", "P3\n2 2\n255\n" + std::string(12, '1')},
        {"16-bit channels", "P6\n2 2\n65535\n" + pixels + pixels},
        {"pixels cut short", "P6\n2 2\n255\n" + pixels.substr(1)},
        {"bytes after the pixels", "P6\n2 2\n255\n" + pixels + "x"},
        {"no size", "P6\n"},
        {"a zero width", "P6\n0 2\n255\n"},
        {"a side past the limit", "P6\n99999999999 1\n255\n" + pixels},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so an out.png can only come from the run being checked.
        vwtest::TempDir dir;
        dir.write("in.ppm", c.bytes);
        const std::string cmd = vwdata() + " png " + (dir / "in.ppm").string() + " " + (dir / "out.png").string()
            + " 2> " + (dir / "err.txt").string();
        EXPECT_NE(std::system(cmd.c_str()), 0);
        EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
        const Bytes err = slurp(dir / "err.txt");
        EXPECT_NE(std::string(err.begin(), err.end()).find("in.ppm"), std::string::npos) << "names the file";
    }
}

} // namespace
