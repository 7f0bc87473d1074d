#pragma once
// One font slot of the message windows: the font's header and glyph entries
// in an owned aligned block, and a counted reference to its texture.

#include "Core/Types.h"
#include "framework/Text/PlfHeader.h"

#include <string>

class CGraResource;

struct MessageFont {
    // Fonts with more glyphs than this use the wide advance table.
    static constexpr i32 kNarrowGlyphLimit = 300;

    MessageFont() = default;
    ~MessageFont();
    MessageFont(const MessageFont&) = delete;
    MessageFont& operator=(const MessageFont&) = delete;

    // Frees the previous block, then copies the header and the glyph entries
    // that begin at `header` (`available` bytes up to the end of the data).
    // A header that readPlfHeader refuses leaves the slot empty; false then,
    // with the reason in `why`.
    bool install(const u8* header, u64 available, std::string* why = nullptr);
    // Frees the block; the slot has no font afterwards.
    void freeData();
    // Takes a reference to `tex` and drops the previous one.
    void setTexture(CGraResource* tex);

    bool installed() const { return data != nullptr && glyphCount >= 0; }
    bool wide() const { return glyphCount > kNarrowGlyphLimit; }
    // Header byte 1 and byte 2; 0 without a font.
    i32 headerByte1() const { return data ? data[1] : 0; }
    i32 headerByte2() const { return data ? data[2] : 0; }
    // Header byte 1 / 2: the cell width and default advance.
    i32 cellWidth() const { return headerByte1() / 2; }

    // The code point after the substitutions.
    u32 substitute(u32 code) const;
    // The glyph entry of `code` found by bisection; false when the font lacks it.
    bool findGlyph(u32 code, PlfGlyphEntry& out) const;

    u8* data = nullptr;
    const u8* glyphs = nullptr;
    // Pairs (from, to); nothing fills them, so the count stays -1.
    const u32* substitutions = nullptr;
    i32 glyphCount = -1;
    i32 substitutionCount = -1;
    CGraResource* texture = nullptr;
    i32 extraAdvance = 0;
    i32 verticalStep = 0;
};
