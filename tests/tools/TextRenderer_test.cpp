// Lines of words rendered for the sample's pictures: each character from the
// first face that has it, on one baseline, narrowed to a width when asked.
#include "writers/TextRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Order matters: DejaVu Sans comes first and has no kana, so the Japanese line needs the second
// face.
const std::vector<tools::PlfFace> kFaces = {
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0}, {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0}};

// The columns with any ink, first and last; -1 when none.
std::pair<int, int> inkColumns(const tools::TextLine& line)
{
    // Coverage above 128 counts as ink, so the faint edges of smoothed letters are left out.
    int first = -1, last = -1;
    for (int x = 0; x < line.width; ++x)
        for (int y = 0; y < line.height; ++y)
            if (line.coverage[size_t(y) * size_t(line.width) + size_t(x)] > 128) {
                // Columns are visited from left to right, so first is set once while last moves on
                // to the rightmost inked column.
                first = first < 0 ? x : first;
                last = x;
            }
    return {first, last};
}

int inkBelowBaseline(const tools::TextLine& line)
{
    int n = 0;
    // Starts one row under the baseline, so letters that merely stand on it count nothing.
    for (int y = line.baseline + 1; y < line.height; ++y)
        for (int x = 0; x < line.width; ++x)
            n += line.coverage[size_t(y) * size_t(line.width) + size_t(x)] > 128 ? 1 : 0;
    return n;
}

TEST(TextRenderer, RendersLatinAndJapaneseOnOneBaselineFromTheFaceThatHasThem)
{
    tools::TextRenderer r;
    std::string why;
    ASSERT_TRUE(r.open(kFaces, &why)) << why;
    struct Case {
        const char* text;
        int descends; // letters reaching below the baseline: 1 yes, 0 no, -1 either (kana sit low in the em)
    };
    // The comma and the y reach below the baseline in the second text; no letter of "Start" does.
    for (const Case c : {Case{"Start", 0}, Case{"Quit, yes", 1}, Case{"はじめる", -1}}) {
        SCOPED_TRACE(c.text);
        tools::TextLine line;
        ASSERT_TRUE(r.render(c.text, 24, 0, line, &why)) << why;
        EXPECT_EQ(line.pixelSize, 24);
        EXPECT_EQ(line.height, 32);
        // With 32 rows and the baseline at row 24, rows 25 to 31 are left for descenders.
        EXPECT_EQ(line.baseline, 24);
        const auto [first, last] = inkColumns(line);
        EXPECT_GE(first, 0);
        // The last inked column may be at most five short of the final one: a width of 60 needs
        // ink at column 54 or later.
        EXPECT_GE(last, line.width - 6) << "the ink reaches the pen's end";
        if (c.descends >= 0)
            EXPECT_EQ(inkBelowBaseline(line) > 0, c.descends == 1);
    }
}

TEST(TextRenderer, NarrowsALineToTheWidthGiven)
{
    tools::TextRenderer r;
    std::string why;
    ASSERT_TRUE(r.open(kFaces, &why)) << why;
    tools::TextLine wide, narrowed, roomy;
    // A width of 0 sets no limit. The natural width found here is later given as the exact limit
    // for roomy, which must then not shrink.
    ASSERT_TRUE(r.render("Options", 24, 0, wide, &why));
    ASSERT_TRUE(r.render("Options", 24, 50, narrowed, &why));
    ASSERT_TRUE(r.render("Options", 24, wide.width, roomy, &why));
    EXPECT_GT(wide.width, 50);
    EXPECT_LE(narrowed.width, 50);
    // Together with the check above, this holds the result to 41 to 50 columns, so shrinking far
    // more than needed fails too.
    EXPECT_GT(narrowed.width, 40) << "no smaller than it needs";
    EXPECT_LT(narrowed.pixelSize, 24);
    EXPECT_EQ(roomy.pixelSize, 24) << "a line that fits keeps its size";
}

TEST(TextRenderer, RefusesWhatItCannotRender)
{
    tools::TextRenderer none;
    tools::TextLine line;
    std::string why;
    EXPECT_FALSE(none.render("a", 24, 0, line, &why)) << "no faces opened";
    EXPECT_FALSE(none.open({{"/nonexistent/face.ttf", 0}}, &why));
    // The reason has to name the path that could not be opened.
    EXPECT_NE(why.find("/nonexistent/face.ttf"), std::string::npos) << why;

    tools::TextRenderer r;
    ASSERT_TRUE(r.open(kFaces, &why)) << why;
    EXPECT_FALSE(r.render("", 24, 0, line, &why));
    // The four bytes are U+E0001 in UTF-8. One character without a face refuses the whole line,
    // even though the "a" before it could be drawn.
    EXPECT_FALSE(r.render("a\xF3\xA0\x80\x81", 24, 0, line, &why)) << "a tag character no face has";
    EXPECT_NE(why.find("U+E0001"), std::string::npos) << why;
    // A pixel size of 0 is refused even for a letter the faces have.
    EXPECT_FALSE(r.render("a", 0, 0, line, &why));
}

} // namespace
