/*
 * Runs a text window's life frame by frame and lays its lines out as glyph records. updateAndDraw
 * lets stepState move state and counter on first, then layout computes positions, sizes and
 * colours for that new counter value, so the order of the two sets the phase of the pop-in and the
 * fade. An animated window goes through opening, shown and closing to finished; a static one only
 * waits for its time to run out or for a close request.
 */
#include "framework/Text/CTextWindow.h"

#include "framework/Text/GlyphInt.h"
#include "framework/Text/GlyphMetrics.h"
#include "framework/Text/MessageFont.h"
#include "framework/Text/Utf8.h"

#include <algorithm>
#include <cstring>

// The parameters hide the fields of the same names, so state is chosen from the argument; the
// field animated is set only after it.
CTextWindow::CTextWindow(MessageFont* font, i32 duration, bool animated, bool centred)
    : CMessageWindowBase(font)
    , centred(centred ? 1 : 0)
    , state(animated ? kTextWindowOpening : kTextWindowStatic)
    , animated(animated ? 1 : 0)
    , displayTime(duration)
{
}

void CTextWindow::updateAndDraw()
{
    if (!visible)
        return;
    stepState();
    // stepState clears visible when the window ends, so that call lays nothing out.
    if (visible)
        layout();
}

void CTextWindow::stepState()
{
    if (!animated) {
        // With displayTime 3 the window is laid out for three frames and the fourth call hides it;
        // a negative time leaves the counter alone, and only closeRequest ends the window.
        if (displayTime >= 0)
            ++counter;
        if ((displayTime >= 0 && counter > displayTime) || closeRequest) {
            state = kTextWindowFinished;
            visible = 0;
        }
        return;
    }
    switch (state) {
    // With 3 characters the last has index 2 and reaches full size at counter 2 * 2 + 5 = 9, which
    // equals the limit 2 * 3 + 3, so the state changes at 10. A closeRequest made meanwhile waits
    // for the shown state.
    case kTextWindowOpening:
        // Done once the last character has popped in.
        if (++counter > kPopInStagger * characterCount + 3) {
            state = kTextWindowShown;
            counter = 0;
        }
        break;
    case kTextWindowShown:
        if (displayTime >= 0 && ++counter > displayTime) {
            state = kTextWindowClosing;
            counter = 0;
        }
        if (closeRequest) {
            state = kTextWindowClosing;
            counter = 0;
        }
        break;
    case kTextWindowClosing:
        // Counter 12 is still laid out, with fade 1 and alpha 0; 13 ends the window.
        if (++counter >= kFadeFrames + 1) {
            state = kTextWindowFinished;
            counter = 0;
            visible = 0;
        }
        break;
    default:
        break;
    }
}

void CTextWindow::layout()
{
    size_t used = 0;
    if (!font || !font->installed()) {
        terminateRecords(used);
        return;
    }
    const bool wide = font->wide();
    const i32 cell = font->cellWidth();
    const i32 halfCellSize = font->headerByte2() / 2;
    const i32 lineHeight = glyphInt(scaleY * kLineHeight);
    const f32 h = static_cast<f32>(lineHeight);
    i32 charIndex = 0;

    for (size_t lineIndex = 0; lineIndex < lines.size(); ++lineIndex) {
        const TextLine& line = lines[lineIndex];
        f32 penY = (h + lineSpacing) * static_cast<f32>(lineIndex) + y;
        f32 penX = x;
        if (centred) {
            // Centred text keeps fixed spacings so every line measures alike.
            lineSpacing = 8.0f;
            characterSpacing = wide ? 5.6f : 8.0f;
            penX = (kScreenWidth - static_cast<f32>(measureWidth(line.text)) * scaleX) * 0.5f;
        }
        const char* end = line.text + strnlen(line.text, sizeof line.text);
        const char* p = skipByteOrderMark(line.text, end);
        while (p < end) {
            // Leaves the last record unfilled: 100 records take at most 99 characters.
            if (used + 1 >= glyphRecords.size())
                break;
            const u32 decoded = decodeUtf8(p, end);
            // Table widths are cut to whole pixels after scaling: a narrow 'A' at scale 1.5 gives
            // 17 * 1.5 = 25.5, so 25. Other characters keep their fraction.
            f32 w;
            if (inWidthTable(decoded))
                w = static_cast<f32>(glyphInt(static_cast<f32>(tableAdvance(decoded, wide)) * scaleX));
            else
                w = (wide ? static_cast<f32>(cell) : 32.0f) * scaleX;

            f32 f = 1.0f;
            if (state == kTextWindowOpening) {
                // charIndex runs on across lines. At counter 7 character 3 has t = 1 and f = 0.2,
                // while character 4 has t = -1; those after it are later still, so the layout can
                // stop there.
                const i32 t = counter - kPopInStagger * charIndex;
                if (t < 1) {
                    terminateRecords(used);
                    return;
                }
                f = std::min(1.0f, static_cast<f32>(t) / kPopInFrames);
            }

            GlyphRecord& r = glyphRecords[used++];
            r = GlyphRecord{};
            // The substituted code picks the glyph, but width and fine offset go by the decoded
            // one.
            const u32 code = font->substitute(decoded);
            PlfGlyphEntry glyph;
            if (font->findGlyph(code, glyph)) {
                f32 gx = penX;
                f32 gy = penY;
                f32 gw = w;
                f32 gh = h;
                i32 alpha = colour[kAlpha];
                f32 offsetScale = 1.0f;
                if (state == kTextWindowOpening) {
                    // Grows from half size about the centre of the final box: f = 0.2 gives s =
                    // 0.6, so a width of 20 becomes 12 and moves right by 4.
                    const f32 s = 0.5f + 0.5f * f;
                    gw = static_cast<f32>(glyphInt(w * s));
                    gh = static_cast<f32>(glyphInt(h * s));
                    gx += (w - gw) * 0.5f;
                    gy += (h - gh) * 0.5f;
                    alpha = static_cast<i32>(static_cast<f32>(alpha) * f);
                    offsetScale = f;
                } else if (state == kTextWindowClosing) {
                    // Rises by up to a quarter of the line height: with h = 32 and counter 6, fade
                    // is 0.5, the glyph sits 4 higher and alpha 255 becomes 127.
                    const f32 fade = static_cast<f32>(counter) / kFadeFrames;
                    gy -= static_cast<f32>(glyphInt(static_cast<f32>(glyphInt(h * 0.25f)) * fade));
                    alpha = static_cast<i32>((1.0f - fade) * static_cast<f32>(alpha));
                }
                const GlyphFineOffset fine = glyphFineOffset(decoded, wide);
                gx -= static_cast<f32>(cell) * fine.dx * scaleX * offsetScale;
                gy += static_cast<f32>(halfCellSize) * fine.dy * scaleY * offsetScale;

                r.code = code;
                r.x = glyphInt(gx);
                r.y = glyphInt(gy);
                r.depth = depth;
                r.width = glyphInt(gw);
                r.height = glyphInt(gh);
                r.u = glyph.u;
                r.v = glyph.v;
                r.colour = packGlyphColour(colour[kRed], colour[kGreen], colour[kBlue], alpha);
            }
            ++charIndex;
            if (p < end) {
                // w already contains scaleX, so only the spacings are multiplied by it here.
                penX += (static_cast<f32>(font->extraAdvance) + characterSpacing) * scaleX + w;
                penY += static_cast<f32>(font->verticalStep) * scaleY;
            }
        }
    }
    terminateRecords(used);
}
