// addText on arbitrary bytes: placeholders, the 255-byte cut and the UTF-8
// walk. A line never exceeds 255 bytes, its count agrees with the decoder,
// and the layout stays inside the glyph records.
#include "FuzzSeed.h"

#include "framework/Text/CTextWindow.h"
#include "framework/Text/MessageFont.h"
#include "framework/Text/TextExpansion.h"
#include "framework/Text/Utf8.h"
#include "writers/PlfWriter.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The target binds action a to code a * 7, so every third action gets an ASCII key name and the
// others a single character of three bytes.
const char* keyName(i32 code) { return code % 3 == 0 ? "LShift" : "\xE3\x81\x82"; }
// An odd id yields text with a $05 of its own, so replacement text can itself hold a placeholder;
// an even id yields null, standing for a missing string.
const char* string(u32 id) { return id % 2 ? "\xE6\x8A\xBC\xE3\x81\x99$05" : nullptr; }
bool flag(i32 number) { return number % 2 == 0; }

MessageFont& testFont()
{
    static MessageFont font;
    // The font is static and outlives each input, so it is built and installed only once.
    if (!font.installed()) {
        tools::PlfFont f;
        for (std::uint32_t c = 0x20; c <= 0x7D; ++c)
            f.glyphs.push_back({c, 0, 0});
        for (std::uint32_t c : tools::codePointsOf("\xE3\x81\x82\xE6\x8A\xBC\xE3\x81\x99"))
            f.glyphs.push_back({c, 64, 64});
        // The pointer skips the first 32 bytes of the written file and the length shrinks by the
        // same 32; the two must change together.
        const tools::Bytes bytes = tools::writePlf(f);
        if (!font.install(bytes.data() + 32, bytes.size() - 32))
            std::abort();
    }
    return font;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    auto seed = [](const char* name, const std::string& text) {
        vwfuzz::writeSeed(name, tools::Bytes(text.begin(), text.end()));
    };
    seed("keys", "\x01Press $05 to $90, $99 or @$7x@");
    seed("pad", "\x02$05$12$93$");
    seed("kana", "\x03\xEF\xBB\xBF\xE3\x81\x82\xE6\x8A\xBC\xE3\x81\x99 end");
    // 253 letters plus a three-byte character make 256 bytes, so a cut at 255 falls inside that
    // last character.
    seed("long", "\x04" + std::string(253, 'a') + "\xE3\x81\x82");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Bit 0 sets the keyboard mode, bits 1 and 2 the guide, 8 and 16 the window's flags, 32 the
    // scale: 0x03 means keyboard mode with guide 1.
    const u8 mode = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    PlaceholderContext ctx;
    ctx.keyboardMode = mode & 1;
    ctx.buttonGuide = (mode >> 1) & 3;
    for (i32 a = 0; a < kPlaceholderActions; ++a) {
        ctx.keyBinding[a] = a * 7;
        // The result runs from -2 to 17, so negative bindings occur too: mode 0 gives action 0 the
        // value -2.
        ctx.padBinding[a] = (a + mode) % 20 - 2;
    }
    for (i32 b = 0; b < kPlaceholderPadButtons; ++b)
        ctx.padMasks[b] = 1u << ((b * 3) % 16);
    ctx.keyName = &keyName;
    ctx.string = &string;
    ctx.flag = &flag;

    CTextWindow w(&testFont(), 2, (mode & 8) != 0, (mode & 16) != 0);
    w.scaleX = w.scaleY = (mode & 32) ? 1.5f : 1.0f;
    // Texts given to addText are terminated; the fuzzer's bytes may hold NULs.
    w.addText(text.c_str(), ctx);
    // Starting halfway can land inside a multi-byte character, or behind a NUL that ended the
    // first text.
    w.addText(text.c_str() + text.size() / 2, ctx);
    i32 total = 0;
    for (const TextLine& line : w.lines) {
        // Bounded by the array, so a line without a terminator is not read past its end.
        const size_t len = strnlen(line.text, sizeof line.text);
        if (len > kTextLineBytes)
            std::abort();
        if (line.characters != countUtf8Chars(line.text, len) || line.characters <= 0)
            std::abort();
        total += line.characters;
    }
    // The records need one slot more than there are characters, for the zero code that ends the
    // list.
    if (total != w.characterCount || (total > 0 && w.glyphRecords.size() < size_t(total) + 1))
        std::abort();
    for (int frame = 0; frame < 40 && w.visible; ++frame) {
        w.updateAndDraw();
        // Starts empty in each frame, so the limit below applies to one frame's quads and not to a
        // running sum.
        std::vector<GlyphQuad> quads;
        w.drawGlyphs(quads);
        if (quads.size() > size_t(total))
            std::abort();
    }
    return 0;
}
