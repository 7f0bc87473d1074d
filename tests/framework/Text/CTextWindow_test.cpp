#include "TextTestFont.h"

#include "framework/Text/CTextWindow.h"

#include <gtest/gtest.h>

namespace {

class TextWindow : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(texttest::install(font, texttest::fontFile(texttest::asciiAndKana()))); }

    CTextWindow staticWindow(const char* text, f32 x = 100.0f, f32 y = 50.0f)
    {
        CTextWindow w(&font, -1, false, false);
        w.x = x;
        w.y = y;
        w.depth = 0.25f;
        w.addText(text, texttest::fakeContext());
        return w;
    }

    MessageFont font;
};

struct Expected {
    u32 code;
    i32 x, y, width, height;
};

void expectRecords(const CTextWindow& w, const std::vector<Expected>& expected)
{
    ASSERT_GE(w.glyphRecords.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        const GlyphRecord& r = w.glyphRecords[i];
        EXPECT_EQ(r.code, expected[i].code);
        if (expected[i].code == 0)
            continue;
        EXPECT_EQ(r.x, expected[i].x);
        EXPECT_EQ(r.y, expected[i].y);
        EXPECT_EQ(r.width, expected[i].width);
        EXPECT_EQ(r.height, expected[i].height);
    }
    EXPECT_EQ(w.glyphRecords[expected.size()].code, 0u) << "terminating record";
}

} // namespace

TEST_F(TextWindow, LaysOutAKnownLineAtHandComputedPositions)
{
    // Narrow font, cell 32 (byte 1 = 64), cell size 64, spacing 8, scale 1:
    // 'A' 17 wide at 100; 'b' (13) at 100 + 17 + 8, raised by 32 x 0.1;
    // the kana (32) at 125 + 13 + 8; the second line 32 + 8 lower.
    CTextWindow w = staticWindow("Ab\xE3\x81\x82");
    w.addText("$", texttest::fakeContext());
    w.updateAndDraw();
    expectRecords(w, {{'A', 100, 50, 17, 32}, {'b', 125, 46, 13, 32}, {0x3042, 146, 50, 32, 32}, {'$', 100, 90, 23, 32}});
    EXPECT_EQ(w.glyphRecords[0].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(w.glyphRecords[0].depth, 0.25f);
    // 'A' is the 34th glyph: the second cell of the third row.
    EXPECT_EQ(w.glyphRecords[0].u, 64);
    EXPECT_EQ(w.glyphRecords[0].v, 128);

    // At scale 1.5 the line is 48 high and the advances are truncated.
    CTextWindow big = staticWindow("AA");
    big.scaleX = big.scaleY = 1.5f;
    big.updateAndDraw();
    expectRecords(big, {{'A', 100, 50, 25, 48}, {'A', 100 + 25 + 12, 50, 25, 48}});
}

TEST_F(TextWindow, MissingGlyphEndsTheDrawingAndIsStillCounted)
{
    CTextWindow w = staticWindow("AZb");
    w.updateAndDraw();
    expectRecords(w, {{'A', 100, 50, 17, 32}, {0, 0, 0, 0, 0}, {'b', 100 + 25 + 18 + 8, 46, 13, 32}});
    std::vector<GlyphQuad> quads;
    w.drawGlyphs(quads);
    ASSERT_EQ(quads.size(), 1u);
    // The drawn width is the cell scaled by record width / advance.
    EXPECT_FLOAT_EQ(quads[0].width, 32.0f);
    EXPECT_FLOAT_EQ(quads[0].height, 32.0f);
    EXPECT_FLOAT_EQ(quads[0].srcWidth, 64.0f);
    EXPECT_FLOAT_EQ(quads[0].z, 0.25f);
}

TEST_F(TextWindow, CentredLinesUseTheMeasuredWidth)
{
    CTextWindow w(&font, -1, false, true);
    w.addText("88888888", texttest::fakeContext()); // 8 x 18 + 7 x 8 = 200
    ASSERT_EQ(w.measureWidth(w.lines[0].text), 200);
    w.updateAndDraw();
    EXPECT_EQ(w.glyphRecords[0].x, 380);
    // A byte order mark takes no room.
    EXPECT_EQ(w.measureWidth("\xEF\xBB\xBF" "88888888"), 200);
}

TEST_F(TextWindow, EmptyTextsAddNoLine)
{
    CTextWindow w(&font, -1, false, false);
    for (const char* t : {"", "\xEF\xBB\xBF", static_cast<const char*>(nullptr)})
        w.addText(t, texttest::fakeContext());
    EXPECT_TRUE(w.lines.empty());
    EXPECT_EQ(w.visible, 0);
    w.addText("ab", texttest::fakeContext());
    w.addText("\xE3\x81\x82", texttest::fakeContext());
    EXPECT_EQ(w.characterCount, 3);
    EXPECT_EQ(w.visible, 1);
}

TEST_F(TextWindow, AnimatedWindowOpensShowsFadesAndEnds)
{
    const i32 duration = 5;
    CTextWindow w(&font, duration, true, false);
    w.x = 100.0f;
    w.y = 50.0f;
    w.addText("AAAAAAAAAA", texttest::fakeContext());
    ASSERT_EQ(w.characterCount, 10);

    // First frame: the first character at a fifth of its pop-in, the rest not yet.
    w.updateAndDraw();
    expectRecords(w, {{'A', 103, 56, 10, 19}});
    EXPECT_EQ(w.glyphRecords[0].colour >> 24, 51u);

    // The last character starts at frame 19 and is whole at 23; the window
    // shows from the 24th frame.
    for (int frame = 2; frame <= 23; ++frame) {
        w.updateAndDraw();
        ASSERT_EQ(w.state, kTextWindowOpening) << frame;
    }
    EXPECT_EQ(w.glyphRecords[9].colour >> 24, 255u);
    w.updateAndDraw();
    EXPECT_EQ(w.state, kTextWindowShown);

    for (int frame = 1; frame <= duration; ++frame) {
        w.updateAndDraw();
        ASSERT_EQ(w.state, kTextWindowShown);
    }
    w.updateAndDraw();
    EXPECT_EQ(w.state, kTextWindowClosing);
    for (int frame = 1; frame <= 6; ++frame)
        w.updateAndDraw();
    // Half way: up by 4 (a quarter of 32, halved), half transparent.
    EXPECT_EQ(w.glyphRecords[0].y, 46);
    EXPECT_EQ(w.glyphRecords[0].colour >> 24, 127u);
    for (int frame = 7; frame <= 12; ++frame) {
        w.updateAndDraw();
        ASSERT_EQ(w.state, kTextWindowClosing);
    }
    w.updateAndDraw();
    EXPECT_EQ(w.state, kTextWindowFinished);
    EXPECT_EQ(w.visible, 0);
}

TEST_F(TextWindow, StaticWindowEndsPastItsDurationOrOnRequest)
{
    CTextWindow timed(&font, 3, false, false);
    timed.addText("A", texttest::fakeContext());
    EXPECT_EQ(timed.state, kTextWindowStatic);
    for (int i = 0; i < 3; ++i)
        timed.updateAndDraw();
    EXPECT_EQ(timed.state, kTextWindowStatic);
    timed.updateAndDraw();
    EXPECT_EQ(timed.state, kTextWindowFinished);
    EXPECT_EQ(timed.visible, 0);

    CTextWindow forever = staticWindow("A");
    for (int i = 0; i < 100; ++i)
        forever.updateAndDraw();
    EXPECT_EQ(forever.state, kTextWindowStatic);
    forever.closeRequest = 1;
    forever.updateAndDraw();
    EXPECT_EQ(forever.state, kTextWindowFinished);

    CTextWindow animated(&font, -1, true, false);
    animated.addText("A", texttest::fakeContext());
    for (int i = 0; i < 6; ++i)
        animated.updateAndDraw();
    ASSERT_EQ(animated.state, kTextWindowShown);
    animated.closeRequest = 1;
    animated.updateAndDraw();
    EXPECT_EQ(animated.state, kTextWindowClosing);
}

TEST_F(TextWindow, WideFontUsesItsTableCellAndFineOffsets)
{
    MessageFont wide;
    ASSERT_TRUE(texttest::install(wide, texttest::fontFile(texttest::asciiAndKana(), 40, 48, 400)));
    ASSERT_TRUE(wide.wide());
    CTextWindow w(&wide, -1, false, true);
    // Wide 'g' is 9, the kana a cell (20); centred lines space by 5.6:
    // 9 + 5.6 + 20 = 34.6 measured as 34, so the line starts at 463.
    w.addText("g\xE3\x81\x82", texttest::fakeContext());
    w.updateAndDraw();
    // 'g' moves down by 24 x 0.19.
    expectRecords(w, {{'g', 463, 4, 9, 32}, {0x3042, 477, 0, 20, 32}});
}
