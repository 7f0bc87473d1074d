/*
 * Renders real fonts into a glyph atlas, writes it as a font file and checks the result both in
 * the atlas texels and as laid-out text. For the layout checks the file goes into a window
 * manager, whose update() and draw() yield glyph quads; a software screen composites these from
 * the same atlas so that ink can be counted per pixel. The tests depend on fonts installed on the
 * system and are skipped where either is absent.
 */
#include "GlyphCompositor.h"
#include "TextTestFont.h"

#include "framework/Text/CMessageWindowMgr.h"
#include "writers/PlfWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kJapaneseFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* const kEnglish = "Hello, world!";
const char* const kJapanese = "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF\xE4\xB8\x96\xE7\x95\x8C"; // konnichiwa sekai

class PlfWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kLatinFont) || !std::filesystem::exists(kJapaneseFont))
            GTEST_SKIP() << "the DejaVu and Noto CJK font packages are not installed";
        std::vector<std::uint32_t> codes = tools::codePointsOf(std::string(kEnglish) + kJapanese);
        std::string why;
        ASSERT_TRUE(tools::renderPlfAtlas({{kLatinFont, 0}, {kJapaneseFont, 0}}, codes, 64, 64, 512, atlas, &why))
            << why;
    }
    tools::PlfAtlas atlas;
};

} // namespace

TEST_F(PlfWriter, RendersEveryCharacterIntoItsOwnCell)
{
    // Distinct characters of both lines: 10 Latin (space and punctuation
    // included) and 7 Japanese.
    ASSERT_EQ(atlas.font.glyphs.size(), 17u);
    EXPECT_EQ(atlas.width, 512);
    // With a texel kept free around them, at most 7 cells of 64 fit across 512, so 17 glyphs take
    // at least three rows, more than 192 texels high.
    EXPECT_EQ(atlas.height, 256);
    texttest::Screen none;
    for (const tools::PlfGlyph& g : atlas.font.glyphs) {
        int ink = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                ink += atlas.bgra[((size_t(g.v) + y) * 512 + g.u + x) * 4 + 3] >= 128;
        SCOPED_TRACE(g.code);
        // The minimum is low for Latin because a comma covers few texels, and higher from 0x3000
        // on, where the Japanese characters lie.
        if (g.code == ' ')
            EXPECT_EQ(ink, 0);
        else
            EXPECT_GT(ink, g.code >= 0x3000 ? 200 : 30);
    }
    MessageFont font;
    ASSERT_TRUE(texttest::install(font, tools::writePlf(atlas.font)));
    PlfGlyphEntry e;
    // 0x4E16 is the first kanji of the Japanese line, so this lookup shows that a code from the
    // second font survives writing and installing.
    EXPECT_TRUE(font.findGlyph(0x4E16, e));
}

TEST_F(PlfWriter, LaidOutLinesPutInkWhereTheRecordsSay)
{
    const tools::Bytes file = tools::writePlf(atlas.font);
    CMessageWindowMgr mgr;
    ASSERT_TRUE(mgr.setFontData(0, file.data() + 32, file.size() - 32));
    mgr.createTextWindowWithText(0, 0.5f, 1.0f, 1.0f, 0, 0, 0, kEnglish, 100.0f, 200.0f);
    mgr.createTextWindowWithText(0, 0.5f, 1.0f, 1.0f, 0, 0, 0, kJapanese, 100.0f, 260.0f);
    mgr.update();
    mgr.draw();
    // Every character has a glyph (the space an empty one).
    ASSERT_EQ(mgr.glyphQuads.size(), 13u + 7u);

    texttest::Screen screen;
    const texttest::Atlas a{atlas.width, atlas.height, &atlas.bgra};
    // All quads are composited before any ink is counted, since quads may overlap. The space's
    // quad is checked below too: its own glyph has no ink, so what is counted there comes from its
    // neighbours.
    for (const GlyphQuad& q : mgr.glyphQuads)
        screen.draw(q, a);
    for (const GlyphQuad& q : mgr.glyphQuads)
        EXPECT_GT(screen.inkIn(int(q.x), int(q.y), int(q.x + q.width), int(q.y + q.height)), 10) << q.x << "," << q.y;
    // Nothing outside the two lines.
    const int total = screen.inkIn(0, 0, 960, 544);
    // If the band from 190 to 300 holds as much ink as the whole screen, nothing was drawn
    // elsewhere.
    EXPECT_EQ(screen.inkIn(0, 190, 960, 300), total);
    // A 64-texel cell is drawn 32 pixels high, so the lines at 200 and 260 end at 232 and 292.
    EXPECT_GT(screen.inkIn(0, 200, 960, 232), 300);
    EXPECT_GT(screen.inkIn(0, 260, 960, 292), 800);
}

TEST_F(PlfWriter, AsciiGlyphsFitTheAdvancesOfTheirFontKind)
{
    // The rightmost inked column of 'm', in screen pixels (a 64-texel cell is
    // drawn 32 wide), must stay inside its advance and the spacing.
    auto inkRight = [](const tools::PlfAtlas& a) {
        for (const tools::PlfGlyph& g : a.font.glyphs)
            if (g.code == 'm') {
                int right = 0;
                for (int y = 0; y < 64; ++y)
                    for (int x = 0; x < 64; ++x)
                        if (a.bgra[((size_t(g.v) + y) * size_t(a.width) + g.u + x) * 4 + 3] >= 128)
                            right = std::max(right, x + 1);
                return right / 2;
            }
        // Without an 'm' in the atlas, -1 fails the lower bound in the caller.
        return -1;
    };
    struct Case {
        const char* kind;
        size_t extraGlyphs;
        int advance;
        int spacing;
    };
    // 'm' must end within 22 + 8 = 30 pixels in a narrow font and 10 + 5 = 15 in a wide one. The
    // lower bounds, 11 and 5, catch a glyph drawn far too small.
    for (const Case c : {Case{"narrow", 0, 22, 8}, Case{"wide", 320, 10, 5}}) {
        SCOPED_TRACE(c.kind);
        std::vector<std::uint32_t> codes = {'m'};
        for (std::uint32_t k = 0; k < c.extraGlyphs; ++k)
            codes.push_back(0x4E00 + k);
        tools::PlfAtlas a;
        std::string why;
        ASSERT_TRUE(tools::renderPlfAtlas({{kLatinFont, 0}, {kJapaneseFont, 0}}, codes, 64, 64, 1024, a, &why)) << why;
        // The kind depends on the glyph count, with more than 300 making a font wide. The count is
        // checked on the rendered atlas, so the case can't silently test the other kind.
        ASSERT_EQ(a.font.glyphs.size() > 300, c.extraGlyphs > 0);
        const int right = inkRight(a);
        EXPECT_GT(right, c.advance / 2);
        EXPECT_LE(right, c.advance + c.spacing);
    }
}

TEST_F(PlfWriter, CellsLieApartWithEmptyTexelsAroundThem)
{
    // Linear sampling at a cell's border reads one texel beyond it: that
    // texel must be empty, whatever glyph is next to it.
    auto alphaAt = [&](int x, int y) { return atlas.bgra[(size_t(y) * size_t(atlas.width) + size_t(x)) * 4 + 3]; };
    for (const tools::PlfGlyph& g : atlas.font.glyphs) {
        SCOPED_TRACE(g.code);
        // These four must stop the test on failure: alphaAt() has no range check, and the ring
        // below reads one texel outside the cell on each side.
        ASSERT_GE(g.u, 1);
        ASSERT_GE(g.v, 1);
        ASSERT_LT(g.u + 64, atlas.width);
        ASSERT_LT(g.v + 64, atlas.height);
        int ring = 0;
        // Running from -1 to 64 takes in the corners, which are added twice. That does no harm, as
        // alpha is never negative and the sum is 0 only if every texel is.
        for (int i = -1; i <= 64; ++i) {
            ring += alphaAt(g.u + i, g.v - 1) + alphaAt(g.u + i, g.v + 64);
            ring += alphaAt(g.u - 1, g.v + i) + alphaAt(g.u + 64, g.v + i);
        }
        EXPECT_EQ(ring, 0);
        for (const tools::PlfGlyph& other : atlas.font.glyphs) {
            if (other.code != g.code) {
                // Being apart along one axis is enough. A distance of 64 would make the cells
                // touch; 65, such as u = 1 and u = 66, leaves one empty texel between them.
                EXPECT_TRUE(std::abs(int(other.u) - int(g.u)) > 64 || std::abs(int(other.v) - int(g.v)) > 64)
                    << "the cell of " << other.code << " touches it";
            }
        }
    }
}

namespace {

// The ink of one character laid out alone by a text window with its pen at
// (100, 200): its bounding box on the screen, in pixels of at least half ink.
struct InkBox {
    // The start values are inverted so that the first inked pixel replaces all four; without ink,
    // right stays at -1. All edges are inclusive.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

InkBox layOutAlone(const tools::PlfAtlas& atlas, std::uint32_t code)
{
    const tools::Bytes file = tools::writePlf(atlas.font);
    CMessageWindowMgr mgr;
    // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(mgr.setFontData(0, file.data() + 32, file.size() - 32));
    // The code becomes a single byte, so only ASCII characters work here.
    const std::string text(1, char(code));
    mgr.createTextWindowWithText(0, 0.5f, 1.0f, 1.0f, 0, 0, 0, text.c_str(), 100.0f, 200.0f);
    mgr.update();
    mgr.draw();
    texttest::Screen screen;
    const texttest::Atlas a{atlas.width, atlas.height, &atlas.bgra};
    for (const GlyphQuad& q : mgr.glyphQuads)
        screen.draw(q, a);
    InkBox box;
    for (int y = 0; y < texttest::Screen::kHeight; ++y)
        for (int x = 0; x < texttest::Screen::kWidth; ++x)
            if (screen.ink[size_t(y) * texttest::Screen::kWidth + size_t(x)] >= 128) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

} // namespace

// Each case needs an atlas with its own letters and glyph count, so this test renders them itself
// and repeats the font check of the fixture.
TEST(PlfWriterLayout, FineOffsetsOfTheLayoutPutGlyphsOnTheBaselineAndThePen)
{
    if (!std::filesystem::exists(kLatinFont) || !std::filesystem::exists(kJapaneseFont))
        GTEST_SKIP() << "the DejaVu and Noto CJK font packages are not installed";
    // Letters the layout moves, against letters it leaves alone (x, z, n, m):
    // bottoms of letters standing on the baseline, tops of the x-height of
    // letters with descenders, and the left edge at the pen for every one.
    struct Case {
        const char* kind;
        size_t extraGlyphs;
        const char* onBaseline;
        const char* fromXHeight;
    };
    const Case cases[] = {
        {"narrow", 0, "bdfhEL", "gp"},
        {"wide", 320, "!?%1:Iehilorstuvw", "gpqy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::vector<std::uint32_t> codes = tools::codePointsOf(std::string("xznm") + c.onBaseline + c.fromXHeight);
        for (std::uint32_t k = 0; k < c.extraGlyphs; ++k)
            codes.push_back(0x4E00 + k);
        tools::PlfAtlas atlas;
        std::string why;
        ASSERT_TRUE(tools::renderPlfAtlas({{kLatinFont, 0}, {kJapaneseFont, 0}}, codes, 64, 64, 1024, atlas, &why))
            << why;
        // 'x' is the yardstick: it stands on the baseline and its top is the x-height.
        const InkBox x = layOutAlone(atlas, 'x');
        for (const char* r = "znm"; *r; ++r) {
            const InkBox b = layOutAlone(atlas, std::uint8_t(*r));
            // The other unmoved letters must agree with 'x' first, or comparing the moved ones
            // with it would mean nothing. One pixel is allowed for rounding.
            ASSERT_NEAR(b.bottom, x.bottom, 1) << *r;
            ASSERT_NEAR(b.top, x.top, 1) << *r;
        }
        // Each letter is compared only on the edge it shares with 'x': 'b' rises above the
        // x-height, so its bottom counts; 'g' hangs below the baseline, so its top does.
        auto check = [&](const char* letters, bool bottoms) {
            for (const char* p = letters; *p; ++p) {
                SCOPED_TRACE(std::string(1, *p));
                const InkBox b = layOutAlone(atlas, std::uint8_t(*p));
                if (bottoms)
                    EXPECT_NEAR(b.bottom, x.bottom, 1);
                else
                    EXPECT_NEAR(b.top, x.top, 1);
                // The pen is at 100, so ink may start there or up to two pixels to its right,
                // never to its left.
                EXPECT_GE(b.left, 100);
                EXPECT_LE(b.left, 102);
            }
        };
        check(c.onBaseline, true);
        check(c.fromXHeight, false);
    }
}
