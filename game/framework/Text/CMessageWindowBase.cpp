/*
 * Stores text as fixed-size lines, measures it and converts laid-out glyph records into quads.
 * Text passes through expansion into appendLine, which also makes room for the records. A derived
 * class then fills those records in its layout and closes them with terminateRecords, and
 * drawGlyphs reads them back. The font is held as a plain pointer and may be null, in which case
 * nothing is drawn.
 */
#include "framework/Text/CMessageWindowBase.h"

#include "framework/Text/GlyphInt.h"
#include "framework/Text/GlyphMetrics.h"
#include "framework/Text/MessageFont.h"
#include "framework/Text/TextExpansion.h"
#include "framework/Text/Utf8.h"

#include <cstring>

void CMessageWindowBase::addText(const char* text) { addText(text, currentPlaceholderContext()); }

void CMessageWindowBase::addText(const char* text, const PlaceholderContext& ctx)
{
    if (text)
        appendLine(expandText(text, ctx));
}

bool CMessageWindowBase::appendLine(const std::string& text)
{
    TextLine line;
    // The limit counts bytes, not characters; the terminator goes at index n, after the copied
    // bytes.
    const size_t n = text.size() < kTextLineBytes ? text.size() : kTextLineBytes;
    std::memcpy(line.text, text.data(), n);
    line.text[n] = '\0';
    line.characters = countUtf8Chars(line.text, n);
    if (line.characters <= 0)
        return false;
    lines.push_back(line);
    characterCount = 0;
    for (const TextLine& l : lines)
        characterCount += l.characters;
    // The vector only grows here, so the zero code, not its size, marks where the current layout
    // ends. Lines of 5 and 3 characters need 9 records.
    if (glyphRecords.size() < size_t(characterCount) + 1)
        glyphRecords.resize(size_t(characterCount) + 1);
    visible = 1;
    return true;
}

bool CMessageWindowBase::wideFont() const { return font && font->wide(); }

i32 CMessageWindowBase::unscaledAdvance(u32 code) const
{
    if (inWidthTable(code))
        return tableAdvance(code, wideFont());
    return font ? font->cellWidth() : 0;
}

void CMessageWindowBase::terminateRecords(size_t used)
{
    if (used < glyphRecords.size())
        glyphRecords[used] = GlyphRecord{};
}

i32 CMessageWindowBase::measureWidth(const char* text) const
{
    if (!text)
        return 0;
    const char* end = text + std::strlen(text);
    const char* p = skipByteOrderMark(text, end);
    i32 chars = 0;
    i32 sum = 0;
    while (p < end) {
        sum += unscaledAdvance(decodeUtf8(p, end));
        ++chars;
    }
    if (chars == 0)
        return 0;
    const f32 extra = font ? static_cast<f32>(font->extraAdvance) : 0.0f;
    // Spacing falls only between characters: three advances totalling 60 with spacing 8 and no
    // extra advance give 76.
    return static_cast<i32>((extra + characterSpacing) * static_cast<f32>(chars - 1) + static_cast<f32>(sum));
}

void CMessageWindowBase::drawGlyphs(std::vector<GlyphQuad>& out) const
{
    if (!font || !font->installed())
        return;
    const f32 cell = static_cast<f32>(font->cellWidth());
    const f32 cellSize = static_cast<f32>(font->headerByte2());
    for (const GlyphRecord& r : glyphRecords) {
        if (r.code == 0)
            break;
        const i32 advance = unscaledAdvance(r.code);
        // Skipping these also keeps the division below from dividing by zero.
        if (advance <= 0)
            continue;
        GlyphQuad q;
        q.x = static_cast<f32>(r.x);
        q.y = static_cast<f32>(r.y);
        q.z = r.depth;
        // The record's width covers the scaled advance, while the quad covers a whole cell, so the
        // same ratio is applied to the cell. Width 30 for advance 20 is 1.5, which makes a cell of
        // 32 into 48.
        q.width = static_cast<f32>(glyphInt(static_cast<f32>(r.width) / static_cast<f32>(advance) * cell));
        q.height = static_cast<f32>(r.height);
        q.srcX = static_cast<f32>(r.u);
        q.srcY = static_cast<f32>(r.v);
        q.srcWidth = cellSize;
        q.srcHeight = cellSize;
        q.colour = r.colour;
        q.texture = font->texture;
        out.push_back(q);
    }
}
