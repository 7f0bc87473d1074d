// The area writer's block-by-block form: the file it streams, with each
// picture made only as its block is written, is the file the in-memory form
// writes from the whole description.
#include "writers/AreaWriter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

tools::AreaDescription areaWithPictures()
{
    tools::AreaDescription a;
    a.width = 3;
    a.height = 2;
    a.startX = 300;
    a.startY = 200;
    a.blocks.resize(6);
    for (size_t k = 0; k < a.blocks.size(); ++k) {
        a.blocks[k].cells[k].flags = 2;
        a.blocks[k].cells[0].surface[0] = std::int32_t(k);
        // Block 4 has no picture: a stored size of 0.
        if (k != 4)
            a.blocks[k].image.file = tools::solidBlockImage(0xFF000000u + std::uint32_t(k) * 0x10305u, 8, 8);
    }
    a.blocks[1].walls.push_back({1, 0, 256, 0, 512, 0});
    a.blocks[5].walls.push_back({3, 1, 600, 300, 700, 400});
    tools::AreaObject o;
    o.resourceId = 100;
    a.objects.push_back(o);
    a.bankImages.push_back({tools::solidBlockImage(0xFF806040u, 4, 4), false});
    a.sprites.push_back({});
    return a;
}

TEST(AreaWriterBlockByBlock, WritesTheSameFileAskingForEachPictureOnceInOrder)
{
    const tools::AreaDescription whole = areaWithPictures();
    tools::AreaLayout wholeLayout;
    const tools::Bytes expected = tools::writeArea(whole, &wholeLayout);

    tools::AreaDescription cellsOnly = whole;
    for (tools::AreaBlock& b : cellsOnly.blocks)
        b.image = {};
    std::vector<std::uint64_t> asked;
    auto pictureOf = [&](std::uint64_t key) {
        asked.push_back(key);
        return whole.blocks[key].image;
    };
    // Something already in the stream: the file starts where the stream stood.
    std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
    out << "lead";
    tools::AreaLayout layout;
    tools::writeArea(out, cellsOnly, pictureOf, &layout);

    const std::string text = out.str();
    ASSERT_EQ(text.substr(0, 4), "lead");
    EXPECT_EQ(tools::Bytes(text.begin() + 4, text.end()), expected);
    EXPECT_EQ(asked, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(layout.blockTableOffset, wholeLayout.blockTableOffset);
    EXPECT_EQ(layout.bankOffset, wholeLayout.bankOffset);
}

} // namespace
