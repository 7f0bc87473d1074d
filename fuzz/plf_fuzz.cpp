// .plf fonts from arbitrary bytes: a font is refused or installed whole, and
// windows laid out in an installed font only ever record glyphs it has.
#include "FuzzSeed.h"

#include "framework/Text/CQuestionWindow.h"
#include "framework/Text/CTextWindow.h"
#include "framework/Text/MessageFont.h"
#include "writers/PlfWriter.h"

#include <cstdlib>

namespace {

// Walks the records up to the one with code 0; each before it must name a glyph of the font at the
// same u and v. What follows the end mark is not looked at, but a list without one aborts.
void checkRecords(const CMessageWindowBase& w, const MessageFont& font)
{
    bool ended = false;
    for (const GlyphRecord& r : w.glyphRecords) {
        if (r.code == 0) {
            ended = true;
            break;
        }
        PlfGlyphEntry e;
        if (!font.findGlyph(r.code, e) || e.u != r.u || e.v != r.v)
            std::abort();
    }
    if (!ended)
        std::abort();
    std::vector<GlyphQuad> quads;
    w.drawGlyphs(quads);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    tools::PlfFont font;
    // Splits the code point into low and high byte, so U+3042 gets 66 and 48 and a mixed-up
    // position shows.
    for (std::uint32_t c : tools::codePointsOf("Hello, world! \xE3\x81\x82\xE3\x81\x84"))
        font.glyphs.push_back({c, std::uint16_t(c & 0xFF), std::uint16_t(c >> 8)});
    vwfuzz::writeSeed("small.plf", tools::writePlf(font));
    // The same font grows, so the wide seed also holds the small one's glyphs, plus U+4E00 to
    // U+4F3F.
    font.doubleCellWidth = 40;
    font.cellSize = 48;
    for (std::uint32_t c = 0x4E00; c < 0x4E00 + 320; ++c)
        font.glyphs.push_back({c, 0, 0});
    vwfuzz::writeSeed("wide.plf", tools::writePlf(font));
    vwfuzz::writeSeed("empty.plf", tools::writePlfRaw(64, 64, 0, {}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The subtraction below would wrap for anything shorter.
    if (size < PlfHeader::kFileHeaderOffset)
        return 0;
    MessageFont font;
    if (!font.install(data + PlfHeader::kFileHeaderOffset, size - PlfHeader::kFileHeaderOffset)) {
        // A refused font must not count as installed.
        if (font.installed())
            std::abort();
        return 0;
    }
    for (const bool animated : {false, true}) {
        CTextWindow text(&font, -1, animated, animated);
        // Ends in U+4E00, which the wide seed has and the small one lacks, so layout also meets a
        // character without a glyph.
        text.addText("Hello, world! @gfj\xE3\x81\x82\xE3\x81\x84\xE4\xB8\x80", PlaceholderContext{});
        // Several frames let an animated window advance before its records are checked.
        for (int frame = 0; frame < 3; ++frame)
            text.updateAndDraw();
        checkRecords(text, font);
        CQuestionWindow question(&font, animated, 1);
        question.addAnswer("Yes");
        question.addAnswer("\xE3\x81\x84\xE3\x81\x84\xE3\x81\x88");
        question.updateAndDraw();
        checkRecords(question, font);
    }
    return 0;
}
