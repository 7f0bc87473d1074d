// The named-field rows of the character and item tables land at the offsets
// the game reads, and vwdata info prints them back by field.
#include "support/TempDir.h"
#include "writers/CharacterTableRows.h"

#include "framework/Data/CDataBaseIndex.h"
#include "framework/Data/TableStrides.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Reads a little-endian word of the first record. The records start after 4 leading bytes, so
// offset 0 is the first field of record 0. Nothing checks the range: offset + 4 must not pass the
// end of the record.
i32 wordAt(const std::vector<std::uint8_t>& table, u32, u32 offset)
{
    const std::uint8_t* p = table.data() + 4 + offset;
    return i32(u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24);
}

// Copies the bits of the word into a float. A plain conversion would turn the integer pattern into
// a number of that size instead of the stored value.
f32 floatAt(const std::vector<std::uint8_t>& table, u32 stride, u32 offset)
{
    const i32 w = wordAt(table, stride, offset);
    f32 f;
    std::memcpy(&f, &w, 4);
    return f;
}

// Each row type gets values in some of its fields, is written as a table of one record, and is
// read back at fixed offsets. The values within the character row all differ, so two swapped
// fields can't pass for each other.
TEST(VwdataCharacterTables, RowsLandAtTheOffsetsTheGameReads)
{
    tools::CharacterRow c;
    c.number = 40010;
    c.slowable = 1;
    c.speed[1] = 2.5f;
    c.hitRadius = 24.0f;
    c.contactRadius = 30.0f;
    c.discoverId = 7;
    c.heartBeat = 3;
    c.kinds[2].recoveryFrames = 99;
    c.reactionItems[0] = 3001;
    c.reactionPattern = 4;
    c.reactionFrames = 60;
    c.otherItems[7] = 3008;
    c.otherPattern = 5;
    c.otherFrames = 90;
    c.animation = 2000;
    const auto chars = tools::writeTable(kCharacterTableStride, {c.record()});
    // One record gives the 4 leading bytes plus exactly one stride, so the record is neither cut
    // nor followed by anything.
    EXPECT_EQ(chars.size(), 4u + kCharacterTableStride);
    EXPECT_EQ(wordAt(chars, 212, 0), 40010);
    EXPECT_EQ(wordAt(chars, 212, 4), 1);
    // speed[1] is at 24, which puts speed[0] one float earlier, at 20.
    EXPECT_EQ(floatAt(chars, 212, 24), 2.5f);
    EXPECT_EQ(floatAt(chars, 212, 0x28), 24.0f);
    EXPECT_EQ(floatAt(chars, 212, 44), 30.0f);
    EXPECT_EQ(wordAt(chars, 212, 0x30), 7);
    EXPECT_EQ(wordAt(chars, 212, 0x34), 3);
    // This is the last word before the reaction items, which begin at 0x80, or 128.
    EXPECT_EQ(wordAt(chars, 212, 124), 99);
    EXPECT_EQ(wordAt(chars, 212, 0x80), 3001);
    // Eight item ids of 4 bytes run from 0x80 up to 0xA0, where the pattern follows. In the second
    // list, entry 7 lies 7 * 4 = 28 bytes after 0xA8.
    EXPECT_EQ(wordAt(chars, 212, 0xA0), 4);
    EXPECT_EQ(wordAt(chars, 212, 0xA4), 60);
    EXPECT_EQ(wordAt(chars, 212, 0xA8 + 28), 3008);
    EXPECT_EQ(wordAt(chars, 212, 0xC8), 5);
    EXPECT_EQ(wordAt(chars, 212, 0xCC), 90);
    // 0xD0 is 208, so with its 4 bytes the animation closes the record of 212.
    EXPECT_EQ(wordAt(chars, 212, 0xD0), 2000);

    tools::DiscoverRow d;
    d.id = 7;
    d.lightFlag = 1;
    d.viewAngle = 45.0f;
    d.lostFrameLimit = 120;
    d.reactionViewRange = 300.0f;
    const auto discover = tools::writeTable(kDiscoverTableStride, {d.record()});
    EXPECT_EQ(wordAt(discover, 48, 4), 1);
    EXPECT_EQ(floatAt(discover, 48, 12), 45.0f);
    EXPECT_EQ(wordAt(discover, 48, 32), 120);
    EXPECT_EQ(floatAt(discover, 48, 44), 300.0f);

    tools::PlayerRow p;
    p.id = 1;
    p.halfStaminaMax = 720;
    p.staminaPay = {1, 4, 8, 12};
    p.walkSpeed = 4.0f;
    p.dashSpeed = 5.75f;
    const auto player = tools::writeTable(kPlayerTableStride, {p.record()});
    EXPECT_EQ(wordAt(player, 32, 4), 720);
    // The fourth stamina cost is at 20, so the four of them fill 8 to 23, and the walking speed
    // takes 24 ahead of the dash speed at 28.
    EXPECT_EQ(wordAt(player, 32, 20), 12);
    EXPECT_EQ(floatAt(player, 32, 28), 5.75f);

    // The negative number shows that the sign survives: -3 is stored as FD FF FF FF and read back
    // through an unsigned word.
    const auto hold = tools::writeTable(kHoldTableStride, {tools::HoldRow{43010, -3, 1.5f}.record()});
    EXPECT_EQ(wordAt(hold, 12, 4), -3);
    EXPECT_EQ(floatAt(hold, 12, 8), 1.5f);

    // The initialiser goes by position, so the order of the members in ItemRow matters here: the
    // third value, 5, belongs at offset 8 and the eighth, 9, at 28.
    const auto items = tools::writeTable(kItemTableStride, {tools::ItemRow{3001, 0, 5, 2, 100, 200, 1, 9}.record()});
    EXPECT_EQ(wordAt(items, 32, 8), 5);
    EXPECT_EQ(wordAt(items, 32, 16), 100);
    EXPECT_EQ(wordAt(items, 32, 24), 1);
    EXPECT_EQ(wordAt(items, 32, 28), 9);

    const auto consume = tools::writeTable(16, {tools::ItemConsumeRow{3001, 400, 1, 90}.record()});
    EXPECT_EQ(wordAt(consume, 16, 4), 400);
    EXPECT_EQ(wordAt(consume, 16, 12), 90);
}

TEST(VwdataCharacterTables, InfoPrintsEachRecordByField)
{
    vwtest::TempDir dir;
    tools::CharacterRow c;
    c.number = 40010;
    c.hitRadius = 24.5f;
    c.reactionItems = {3001, 3002};
    c.animation = 2000;
    // A second record shows that the tool steps by the right stride and counts from zero: this one
    // is printed as record 1.
    tools::CharacterRow second;
    second.number = 40020;
    const auto bytes = tools::writeTable(kCharacterTableStride, {c.record(), second.record()});
    dir.write("CharacterDataBase.dat", bytes.data(), bytes.size());
    const std::string vwdata = std::string(std::getenv("VW_BUILD_DIR")) + "/vwdata";
    const std::string cmd =
        vwdata + " info " + (dir / "CharacterDataBase.dat").string() + " > " + (dir / "info.txt").string();
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir / "info.txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("record 1, id 40020"), std::string::npos) << text;
    EXPECT_NE(text.find("hit radius           24.5\n"), std::string::npos) << text;
    // Only two of the eight ids were given; the assignment fills the rest with zeros. The line
    // break in the pattern makes sure nothing follows the eighth.
    EXPECT_NE(text.find("reaction items       3001 3002 0 0 0 0 0 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("animation            2000\n"), std::string::npos) << text;
}

} // namespace
