#pragma once
// The common part of text and question windows: lines of UTF-8 text in one
// font slot, their measuring, and the glyph records that each frame's layout
// fills and the drawing walks.

#include "Core/Types.h"
#include "framework/Text/GlyphQuad.h"
#include "framework/Text/GlyphRecord.h"
#include "framework/Text/PlaceholderContext.h"
#include "framework/Text/TextLine.h"

#include <string>
#include <vector>

struct MessageFont;

class CMessageWindowBase {
public:
    explicit CMessageWindowBase(MessageFont* font) : font(font) {}
    virtual ~CMessageWindowBase() = default;
    CMessageWindowBase(const CMessageWindowBase&) = default;
    CMessageWindowBase& operator=(const CMessageWindowBase&) = default;
    CMessageWindowBase(CMessageWindowBase&&) = default;
    CMessageWindowBase& operator=(CMessageWindowBase&&) = default;

    // One frame: the state step, then the layout into the glyph records.
    virtual void updateAndDraw() = 0;

    // Expands the text into one new line (placeholders read the running game).
    void addText(const char* text);
    void addText(const char* text, const PlaceholderContext& ctx);

    // The unscaled pixel width of a text.
    i32 measureWidth(const char* text) const;

    // Appends a quad for each glyph record up to the first with code point 0.
    void drawGlyphs(std::vector<GlyphQuad>& out) const;

    MessageFont* font = nullptr;
    u8 visible = 0;
    i32 characterCount = 0;
    f32 characterSpacing = 8.0f;
    f32 lineSpacing = 8.0f;
    std::vector<TextLine> lines;
    // One per character and one more, so the terminating record always fits.
    std::vector<GlyphRecord> glyphRecords;

protected:
    // Appends a line of already expanded text (at most 255 bytes) when it has
    // a character; false (nothing changed) otherwise.
    bool appendLine(const std::string& text);
    // The unscaled advance of `code` when no scale applies: the table entry
    // for 0x20..0x7D, else the font's cell width.
    i32 unscaledAdvance(u32 code) const;
    bool wideFont() const;
    // Ends the records after `used` of them.
    void terminateRecords(size_t used);
};
