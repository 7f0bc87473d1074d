/*
 * Checks how a message font takes in font data, looks up code points and refuses bad input. Test
 * files are built in memory and handed to install() from byte 32 on, after which lookups go
 * through findGlyph(). A refused install must also drop whatever font the slot held before.
 */
#include "TextTestFont.h"

#include "framework/Text/MessageFont.h"

#include <gtest/gtest.h>

TEST(MessageFont, InstallsAndFindsEveryGlyphByBisection)
{
    const std::vector<std::uint32_t> codes = {0x20, 'A', 'b', 0x3042, 0x4E00, 0x1F600};
    MessageFont font;
    ASSERT_TRUE(texttest::install(font, texttest::fontFile(codes, 40, 48)));
    EXPECT_EQ(font.glyphCount, 6);
    EXPECT_EQ(font.headerByte1(), 40);
    EXPECT_EQ(font.headerByte2(), 48);
    // The cell width is half of header byte 1: 40 / 2 = 20.
    EXPECT_EQ(font.cellWidth(), 20);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(font.data) % 16, 0u);
    for (size_t i = 0; i < codes.size(); ++i) {
        PlfGlyphEntry e;
        ASSERT_TRUE(font.findGlyph(codes[i], e)) << codes[i];
        EXPECT_EQ(e.code, codes[i]);
        EXPECT_EQ(e.u, 64 * i);
    }
    PlfGlyphEntry e;
    // These miss below the first code, in the gaps between neighbours ('B' lies between 'A' and
    // 'b') and above the last code, so the search must end properly at both edges.
    for (u32 missing : {0u, 0x1Fu, u32('B'), 0x3043u, 0xFFFFFFFFu})
        EXPECT_FALSE(font.findGlyph(missing, e)) << missing;
    EXPECT_FALSE(font.wide());
    EXPECT_TRUE(texttest::install(font, texttest::fontFile({'A'}, 64, 64, 301)));
    EXPECT_TRUE(font.wide());
}

TEST(MessageFont, RefusesMalformedHeadersAndLeavesTheSlotEmpty)
{
    using tools::PlfGlyph;
    const std::vector<PlfGlyph> two = {{'A', 0, 0}, {'B', 64, 0}};
    struct Case {
        const char* name;
        tools::Bytes file;
        size_t cutTail;
    };
    const Case cases[] = {
        {"count beyond the data", tools::writePlfRaw(64, 64, 3, two), 0},
        {"last entry cut short", tools::writePlfRaw(64, 64, 2, two), 1},
        {"header cut short", tools::writePlfRaw(64, 64, 0, {}), 3},
        {"codes descending", tools::writePlfRaw(64, 64, 2, {{'B', 0, 0}, {'A', 0, 0}}), 0},
        {"codes repeated", tools::writePlfRaw(64, 64, 2, {{'A', 0, 0}, {'A', 0, 0}}), 0},
        {"cell width zero", tools::writePlfRaw(1, 64, 2, two), 0},
        {"cell size zero", tools::writePlfRaw(64, 0, 2, two), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageFont font;
        // A good font goes in first, so the checks below prove that a refusal clears it: 'A' was
        // findable until then.
        ASSERT_TRUE(texttest::install(font, texttest::fontFile({'A'})));
        // Only the length passed on shrinks; the cut bytes are still in the buffer, so install()
        // has to go by the length.
        const u64 available = c.file.size() - 32 - c.cutTail;
        std::string why;
        EXPECT_FALSE(font.install(c.file.data() + 32, available, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(font.installed());
        EXPECT_EQ(font.glyphCount, -1);
        PlfGlyphEntry e;
        EXPECT_FALSE(font.findGlyph('A', e));
    }
    MessageFont empty;
    // A bare 8-byte header is a valid font with no glyphs: count 0, as opposed to -1 for an empty
    // slot.
    EXPECT_TRUE(empty.install(tools::writePlfRaw(64, 64, 0, {}).data() + 32, 8));
    EXPECT_EQ(empty.glyphCount, 0);
}
