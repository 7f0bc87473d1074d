/*
 * Decodes the font header and glyph entries byte by byte and checks them before use. readPlfHeader
 * proves that the entries fit and ascend; readPlfGlyphEntry itself checks no bounds, so its
 * callers must keep the index below the glyph count.
 */
#include "framework/Text/PlfHeader.h"

namespace {

// Building values from bytes needs no alignment and ignores the host's byte order: 34 12 reads as
// 0x1234.
u16 le16(const u8* p) { return static_cast<u16>(p[0] | p[1] << 8); }
u32 le32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

bool fail(std::string* why, const std::string& text)
{
    if (why)
        *why = text;
    return false;
}

} // namespace

PlfGlyphEntry readPlfGlyphEntry(const u8* entries, u32 index)
{
    const u8* p = entries + u64(index) * PlfHeader::kGlyphEntrySize;
    return PlfGlyphEntry{le16(p), le16(p + 2), le32(p + 4)};
}

bool readPlfHeader(const u8* header, u64 available, PlfHeader& out, std::string* why)
{
    if (!header || available < PlfHeader::kHeaderSize)
        return fail(why, "shorter than its header");
    // Filled locally, so `out` stays untouched on failure.
    PlfHeader h;
    h.byte0 = header[0];
    h.doubleCellWidth = header[1];
    h.cellSize = header[2];
    h.glyphCount = le16(header + 6);
    // A value of 1 would halve to 0 in integer division.
    if (h.doubleCellWidth < 2)
        return fail(why, "cell width of 0");
    if (h.cellSize < 1)
        return fail(why, "cell size of 0");
    const u64 need = PlfHeader::kHeaderSize + u64(h.glyphCount) * PlfHeader::kGlyphEntrySize;
    if (need > available)
        return fail(why, std::to_string(h.glyphCount) + " glyphs do not fit in " + std::to_string(available)
                             + " bytes");
    const u8* entries = header + PlfHeader::kHeaderSize;
    // Equal codes fail as well; with 0 or 1 glyphs there is nothing to compare.
    for (u32 i = 1; i < h.glyphCount; ++i)
        if (readPlfGlyphEntry(entries, i).code <= readPlfGlyphEntry(entries, i - 1).code)
            return fail(why, "glyph codes not ascending at entry " + std::to_string(i));
    out = h;
    return true;
}
