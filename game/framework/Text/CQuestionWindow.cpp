/*
 * Runs a question whose answers stand side by side in one row. Each update first advances the
 * state and then rebuilds the glyph records from the current pen position, colours and animation
 * progress. An animated question goes through opening, waiting, closing and ended; a static one
 * goes straight to ended once decided. The counter belongs to the current state, so it is reset on
 * each change, and layout reads it as the progress of the fade.
 */
#include "framework/Text/CQuestionWindow.h"

#include "framework/Text/GlyphInt.h"
#include "framework/Text/GlyphMetrics.h"
#include "framework/Text/MessageFont.h"
#include "framework/Text/TextExpansion.h"
#include "framework/Text/Utf8.h"

#include <algorithm>
#include <cstring>

CQuestionWindow::CQuestionWindow(MessageFont* font, bool animated, i32 alignment)
    : CMessageWindowBase(font)
    , alignment(alignment)
    , state(animated ? kQuestionOpening : kQuestionStatic)
    , animated(animated ? 1 : 0)
{
}

void CQuestionWindow::addAnswer(const char* text)
{
    if (!text)
        return;
    // Reading a few bytes past the limit is enough to see that a text is too long without scanning
    // all of it. Unlike addText, answers are not expanded for placeholders.
    const size_t n = strnlen(text, kTextLineBytes + kMaxUtf8Bytes);
    appendLine(std::string(text, utf8CutLength(text, n, kTextLineBytes)));
}

void CQuestionWindow::updateAndDraw()
{
    if (!visible)
        return;
    stepState();
    // An ended question is not laid out again, so its records keep the last frame: fully faded
    // after closing, unchanged for a static question.
    if (visible && state != kQuestionEnded)
        layout();
}

void CQuestionWindow::stepState()
{
    if (state == kQuestionRemoved) {
        visible = 0;
        return;
    }
    if (!animated) {
        if (state == kQuestionStatic && decided) {
            state = kQuestionEnded;
            counter = 0;
        }
        return;
    }
    switch (state) {
    case kQuestionOpening:
        // The switch comes one update after the counter reaches kAnimationFrames, so the frame
        // with full progress is still laid out.
        if (++counter > kAnimationFrames) {
            state = kQuestionWaiting;
            counter = 0;
        }
        break;
    case kQuestionWaiting:
        // decided is not cleared, so a decision made during the opening takes effect here.
        if (decided) {
            state = kQuestionClosing;
            counter = 0;
        }
        break;
    case kQuestionClosing:
        if (++counter > kAnimationFrames) {
            state = kQuestionEnded;
            counter = 0;
        }
        break;
    default:
        break;
    }
}

void CQuestionWindow::layout()
{
    size_t used = 0;
    if (!font || !font->installed() || lines.empty()) {
        // Puts the end mark in the first record, so glyphs of an earlier layout are not drawn.
        terminateRecords(used);
        return;
    }
    const bool wide = font->wide();
    const i32 cell = static_cast<i32>(static_cast<f32>(font->headerByte1()) * 0.5f);
    const i32 cellHeight = static_cast<i32>(static_cast<f32>(font->headerByte2()) * 0.5f);
    const i32 halfCellSize = font->headerByte2() / 2;
    const f32 gap = static_cast<f32>(2 * cell);
    const f32 c = static_cast<f32>(cellHeight);

    // There is one gap fewer than there are answers; the empty case has returned above, so the
    // subtraction cannot wrap. Widths 100 and 60 with a gap of 40 make 200, and right alignment at
    // x = 400 then starts at 200.
    f32 rowWidth = static_cast<f32>(lines.size() - 1) * gap;
    for (const TextLine& line : lines)
        rowWidth += static_cast<f32>(measureWidth(line.text));
    f32 penX = x;
    // Centring uses the screen width and ignores x.
    if (alignment == kQuestionAlignCentre)
        penX = (kScreenWidth - rowWidth) * 0.5f;
    else if (alignment == kQuestionAlignRight)
        penX = x - rowWidth;
    f32 penY = y;

    const f32 g = std::min(1.0f, static_cast<f32>(counter) / kAnimationFrames);
    for (size_t k = 0; k < lines.size(); ++k) {
        const TextLine& line = lines[k];
        // Compared as signed 64-bit values, so a negative cursor matches no answer.
        const bool selected = static_cast<i64>(k) == cursor;
        const char* end = line.text + strnlen(line.text, sizeof line.text);
        const char* p = skipByteOrderMark(line.text, end);
        // Keeps one record free for the end mark.
        while (p < end && used + 1 < glyphRecords.size()) {
            const u32 decoded = decodeUtf8(p, end);
            const i32 a = inWidthTable(decoded) ? tableAdvance(decoded, wide) : (wide ? font->cellWidth() : cell);
            const f32 af = static_cast<f32>(a);

            GlyphRecord& r = glyphRecords[used++];
            r = GlyphRecord{};
            const u32 code = font->substitute(decoded);
            PlfGlyphEntry glyph;
            if (font->findGlyph(code, glyph)) {
                f32 gx = penX;
                f32 gy = penY;
                f32 gw = af;
                f32 gh = c;
                i32 alpha = 255;
                f32 offsetScale = 1.0f;
                if (state == kQuestionOpening) {
                    // Truncated, not rounded: progress 0.5 gives 127.
                    alpha = static_cast<i32>(g * 255.0f);
                } else if (state == kQuestionClosing) {
                    const f32 target = selected ? kSelectedTargetScale : kOtherTargetScale;
                    // Moves from 1 to the target as g goes from 0 to 1. A target of 1.5 at half
                    // progress gives 1.25, so an advance of 20 becomes 25 and the glyph shifts
                    // left by 2.5 to stay centred.
                    const f32 s = 1.0f + (target - 1.0f) * g;
                    gw = static_cast<f32>(glyphInt(af * s));
                    gh = static_cast<f32>(glyphInt(c * s));
                    gx += (af - gw) * 0.5f;
                    gy += (c - gh) * 0.5f;
                    alpha = static_cast<i32>((1.0f - g) * 255.0f);
                    offsetScale = g;
                }
                // Looked up by the decoded character, as the advance is, and not by the
                // substituted code.
                const GlyphFineOffset fine = glyphFineOffset(decoded, wide);
                gx -= static_cast<f32>(font->cellWidth()) * fine.dx * offsetScale;
                gy += static_cast<f32>(halfCellSize) * fine.dy * offsetScale;

                r.code = code;
                r.x = glyphInt(gx);
                r.y = glyphInt(gy);
                r.depth = depth;
                r.width = glyphInt(gw);
                r.height = glyphInt(gh);
                r.u = glyph.u;
                r.v = glyph.v;
                r.colour = selected ? packGlyphColour(colours[kRedSelected], colours[kGreenSelected],
                                                      colours[kBlueSelected], alpha)
                                    : packGlyphColour(colours[kRedNormal], colours[kGreenNormal],
                                                      colours[kBlueNormal], alpha);
            }
            penX += af + characterSpacing + static_cast<f32>(font->extraAdvance);
            // penY is not reset between answers, so a vertical step carries on along the whole
            // row.
            penY += static_cast<f32>(font->verticalStep);
        }
        penX += gap;
    }
    // Hides records left over from a longer earlier layout.
    terminateRecords(used);
}
