/*
 * Runs vwdata decode on a small 32-bit TGA and an indexed IMQ, and checks the TGA files that come
 * out. The inputs are made by the writers in a temporary folder, and the commands are chained with
 * &&, so a single failure stops the test before any output is read. The IMQ also goes through
 * vwdata info, which must report its size.
 */
#include "support/TempDir.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

std::string vwdata() { return std::string(std::getenv("VW_BUILD_DIR")) + "/vwdata"; }

tools::Bytes slurp(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return tools::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(VwdataImage, DecodeWritesTheUploadedPixelsAsTopLeftTga)
{
    vwtest::TempDir dir;
    tools::Bytes bgra;
    // Each pixel differs in blue, green and red, for example 4, 14, 24 for the fifth, so swapped
    // channels or rows would show.
    for (int i = 0; i < 3 * 2; ++i) {
        u8 px[4] = {static_cast<u8>(i), static_cast<u8>(10 + i), static_cast<u8>(20 + i), 255};
        bgra.insert(bgra.end(), px, px + 4);
    }
    tools::Bytes src = tools::writeTga32(3, 2, bgra);
    dir.write("in.tga", src.data(), src.size());

    // An indexed IMQ with a palette expands through it.
    tools::ImqImage imq;
    imq.bpp = 8;
    imq.stride = 3;
    imq.rows = 2;
    imq.stored = true;
    // The lowest byte of a palette word is red, so 0xFF0000FF is opaque red. The TGA stores blue
    // first, which puts that red at byte 2 of a pixel.
    imq.palette = {0xFF0000FFu, 0xFF00FF00u};
    imq.pixels = {0, 1, 0, 1, 0, 1};
    tools::Bytes imqFile = tools::writeImq(imq);
    dir.write("in.imq", imqFile.data(), imqFile.size());

    std::string cmd = vwdata() + " decode " + (dir / "in.tga").string() + " " + (dir / "out.tga").string() + " && "
        + vwdata() + " decode " + (dir / "in.imq").string() + " " + (dir / "out2.tga").string() + " && " + vwdata()
        + " info " + (dir / "in.imq").string() + " > " + (dir / "info.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    tools::Bytes out = slurp(dir / "out.tga");
    // A TGA header has 18 bytes; nothing may follow the pixels.
    ASSERT_EQ(out.size(), 18 + bgra.size());
    EXPECT_EQ(out[17] & 0x20, 0x20) << "top-left origin";
    EXPECT_TRUE(std::equal(bgra.begin(), bgra.end(), out.begin() + 18));

    tools::Bytes out2 = slurp(dir / "out2.tga");
    ASSERT_EQ(out2.size(), 18u + 24);
    EXPECT_EQ(out2[18 + 2], 0xFF) << "palette entry 0 is red";
    EXPECT_EQ(out2[18 + 4 + 1], 0xFF) << "palette entry 1 is green";

    std::string text(reinterpret_cast<const char*>(slurp(dir / "info.txt").data()), slurp(dir / "info.txt").size());
    EXPECT_NE(text.find("imq image 3x2"), std::string::npos) << text;
}
