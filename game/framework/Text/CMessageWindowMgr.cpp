/*
 * Owns the fonts, the text and question windows and the frame animation, and drives them once per
 * frame. Creation calls append a window that points at one of the fonts and return its position in
 * the vector; later calls find the window by that number. update steps the visible windows, erases
 * those that are done and then runs the frame's closing and its timer. draw puts out the frame
 * first and then submits the glyphs of both kinds of window as one batch. The frame's animation
 * number carries its whole state, with the kind in the tens digit and the phase in the units
 * digit.
 */
#include "framework/Text/CMessageWindowMgr.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Data/StringLists.h"
#include "framework/Resource/CResourceFile.h"
#include "framework/Text/CPixieWindowFrame.h"
#include "framework/Text/GlyphQuadSubmit.h"

#include <algorithm>
#include <string>

namespace {

constexpr i32 kFrameBase = 100;

template <typename W>
bool validIndex(const std::vector<W>& windows, i32 index)
{
    return index >= 0 && static_cast<size_t>(index) < windows.size();
}

bool validSlot(i32 slot) { return slot >= 0 && slot < CMessageWindowMgr::kFontSlots; }

} // namespace

// Styles 0 and 3 share kind 0 and style 1 has its own; every other value, even one out of range,
// gives kind 2.
i32 frameAnimationKind(i32 style)
{
    if (style == 0 || style == 3)
        return 0;
    return style == 1 ? 1 : 2;
}

CMessageWindowMgr::CMessageWindowMgr()
{
    // The slots are filled once, and fonts are later installed into these same objects, so the raw
    // pointers held by windows stay valid when a font is replaced.
    for (auto& f : fonts)
        f = std::make_unique<MessageFont>();
}

CMessageWindowMgr::~CMessageWindowMgr()
{
    // The windows point at the fonts owned here, so they go first.
    clear();
    frame.reset();
}

bool CMessageWindowMgr::setFont(i32 slot, const CResourceFile* fontFile, CGraResource* texture)
{
    if (!validSlot(slot))
        return false;
    // The texture is set before the font data is checked, so it stays in the slot even when the
    // font is refused.
    fonts[slot]->setTexture(texture);
    const char* name = fontFile ? fontFile->name : "(no font file)";
    std::string why = "no data";
    bool ok = false;
    // The size test must come before the subtraction, which would wrap for a shorter file. A file
    // of exactly the offset's size passes with 0 bytes available and leaves the decision to
    // install.
    if (fontFile && fontFile->data && fontFile->size >= PlfHeader::kFileHeaderOffset)
        ok = setFontData(slot, fontFile->data + PlfHeader::kFileHeaderOffset,
                         u64(fontFile->size) - PlfHeader::kFileHeaderOffset, &why);
    else
        fonts[slot]->freeData();
    if (!ok)
        JN_LOG(2, std::string(name) + ": font refused: " + why);
    return ok;
}

bool CMessageWindowMgr::setFontData(i32 slot, const u8* header, u64 available, std::string* why)
{
    if (!validSlot(slot))
        return false;
    return fonts[slot]->install(header, available, why);
}

void CMessageWindowMgr::setFrameInstance(std::unique_ptr<CWindowFrameAnimation> instance)
{
    // Replaces and destroys any earlier frame. The new one stays hidden until setFrameAnimation
    // shows it; frameShown and frameTime are left as they were.
    frame = std::move(instance);
    if (frame)
        frame->setVisible(false);
}

bool CMessageWindowMgr::loadWindowAnimation()
{
    std::unique_ptr<CPixieWindowFrame> made = CPixieWindowFrame::load();
    if (!made)
        return false;
    setFrameInstance(std::move(made));
    return true;
}

// The returned index is a position, not a lasting handle. When update erases a window, those
// behind it move down: with windows 0, 1 and 2, removing 0 turns 2 into 1.
i32 CMessageWindowMgr::createTextWindow(i32 slot, i32 duration, bool animated, bool centred)
{
    if (!validSlot(slot))
        return -1;
    textWindows.emplace_back(fonts[slot].get(), duration, animated, centred);
    return static_cast<i32>(textWindows.size()) - 1;
}

i32 CMessageWindowMgr::createTextWindowWithLines(i32 slot, f32 depth, f32 scaleX, f32 scaleY, i32 duration,
                                                 bool animated, bool centred, const char* const* texts, f32 x,
                                                 f32 y)
{
    const i32 index = createTextWindow(slot, duration, animated, centred);
    if (index < 0)
        return -1;
    // This reference holds only until textWindows next grows or loses an element.
    CTextWindow& w = textWindows[index];
    w.x = x;
    w.y = y;
    w.depth = depth;
    w.scaleX = scaleX;
    w.scaleY = scaleY;
    for (const char* const* t = texts; t && *t; ++t)
        w.addText(*t);
    return index;
}

i32 CMessageWindowMgr::createTextWindowWithText(i32 slot, f32 depth, f32 scaleX, f32 scaleY, i32, i32, i32,
                                                const char* text, f32 x, f32 y)
{
    if (!text)
        return -1;
    // The null entry is needed because the callee reads up to it.
    const char* const texts[] = {text, nullptr};
    return createTextWindowWithLines(slot, depth, scaleX, scaleY, -1, false, false, texts, x, y);
}

i32 CMessageWindowMgr::createTextWindowFromTable(i32 slot, f32 depth, f32 scaleX, f32 scaleY, i32, i32, i32,
                                                 u32 stringId, f32 x, f32 y)
{
    // A null string would end the list at once, and the window would still be created, without
    // lines.
    const char* const texts[] = {getString(stringId), nullptr};
    return createTextWindowWithLines(slot, depth, scaleX, scaleY, -1, false, false, texts, x, y);
}

CTextWindow* CMessageWindowMgr::textWindow(i32 window)
{
    return validIndex(textWindows, window) ? &textWindows[window] : nullptr;
}

const CQuestionWindow* CMessageWindowMgr::question(i32 window) const
{
    return validIndex(questionWindows, window) ? &questionWindows[window] : nullptr;
}

CQuestionWindow* CMessageWindowMgr::question(i32 window)
{
    return validIndex(questionWindows, window) ? &questionWindows[window] : nullptr;
}

void CMessageWindowMgr::setWindowSpacing(i32 window, f32 characterSpacing, f32 lineSpacing)
{
    if (CTextWindow* w = textWindow(window)) {
        w->characterSpacing = characterSpacing;
        w->lineSpacing = lineSpacing;
    }
}

void CMessageWindowMgr::setWindowColours(i32 window, i32 red, i32 green, i32 blue, i32 alpha)
{
    if (CTextWindow* w = textWindow(window)) {
        w->colour[CTextWindow::kRed] = red;
        w->colour[CTextWindow::kGreen] = green;
        w->colour[CTextWindow::kBlue] = blue;
        w->colour[CTextWindow::kAlpha] = alpha;
    }
}

i32 CMessageWindowMgr::putQuestion(bool animated, i32 alignment, const char* const* texts, f32 x, f32 y,
                                   f32 depth)
{
    questionWindows.emplace_back(fonts[kQuestionFontSlot].get(), animated, alignment);
    CQuestionWindow& q = questionWindows.back();
    q.x = x;
    q.y = y;
    q.depth = depth;
    for (const char* const* t = texts; t && *t; ++t)
        q.addAnswer(*t);
    return static_cast<i32>(questionWindows.size()) - 1;
}

void CMessageWindowMgr::setQuestionCursor(i32 window, i32 cursor)
{
    // The cursor is stored unchecked; a value outside the answers simply highlights none of them.
    if (CQuestionWindow* q = question(window))
        q->cursor = cursor;
}

void CMessageWindowMgr::decideQuestion(i32 window)
{
    // Only a flag is set here. The question acts on it in a later update, and one that is still
    // opening finishes that first.
    if (CQuestionWindow* q = question(window))
        q->decided = 1;
}

i32 CMessageWindowMgr::getQuestionCursor(i32 window) const
{
    const CQuestionWindow* q = question(window);
    return q ? q->cursor : -1;
}

i32 CMessageWindowMgr::getQuestionLineCount(i32 window) const
{
    const CQuestionWindow* q = question(window);
    return q ? static_cast<i32>(q->lines.size()) : 0;
}

i32 CMessageWindowMgr::getQuestionLineWidth(i32 window, i32 answer) const
{
    const CQuestionWindow* q = question(window);
    if (!q || !validIndex(q->lines, answer))
        return 0;
    return q->measureWidth(q->lines[answer].text);
}

i32 CMessageWindowMgr::getQuestionLineHeight(i32 window) const
{
    const CQuestionWindow* q = question(window);
    return (q && q->font) ? q->font->headerByte2() / 2 : 0;
}

i32 CMessageWindowMgr::getQuestionLinePitch(i32 window) const
{
    const CQuestionWindow* q = question(window);
    return (q && q->font) ? q->font->cellWidth() * 2 : 0;
}

i32 CMessageWindowMgr::getQuestionX(i32 window) const
{
    const CQuestionWindow* q = question(window);
    return q ? static_cast<i32>(q->x) : 0;
}

i32 CMessageWindowMgr::getQuestionY(i32 window) const
{
    const CQuestionWindow* q = question(window);
    return q ? static_cast<i32>(q->y) : 0;
}

void CMessageWindowMgr::setFrameAnimation(i32 style)
{
    if (!frame)
        return;
    // Splits the number into its digits: 112 is kind 1 in phase 2, shown.
    const i32 cur = frame->currentAnimation();
    const i32 phase = cur % 10;
    const i32 kind = cur / 10 % 10;
    const i32 base = kFrameBase + 10 * frameAnimationKind(style);
    if (frameShown) {
        // Style 3 is drawn with kind 0, so the comparison of style and kind below would restart
        // the opening of a frame that already fits.
        if (phase == kFrameShown && kind == 0 && style == 3)
            frame->setAnimation(cur);
        else if ((style != kind || phase == kFrameClosing) && phase != kFrameOpening)
            frame->setAnimation(base + kFrameOpening);
        else
            frame->setAnimation(base + kFrameShown);
    } else {
        // Keeps the kind and replaces the phase: 112 becomes 113.
        frame->setAnimation(cur / 10 * 10 + kFrameClosing);
    }
    frame->setVisible(true);
}

void CMessageWindowMgr::update()
{
    for (CTextWindow& w : textWindows)
        if (w.visible)
            w.updateAndDraw();
    // Erased after the loop, since erasing inside it would invalidate the iteration. A window that
    // finishes in this frame is gone before draw.
    std::erase_if(textWindows, [](const CTextWindow& w) { return w.state == kTextWindowFinished; });

    for (CQuestionWindow& q : questionWindows)
        if (q.visible)
            q.updateAndDraw();
    // A question in kQuestionEnded is kept, so its cursor can still be read. Stepping does not set
    // kQuestionRemoved; the window stays until that state is assigned from outside.
    std::erase_if(questionWindows, [](const CQuestionWindow& q) { return q.state == kQuestionRemoved; });

    if (!frameShown || !frame)
        return;
    if (frame->currentAnimation() % 10 == kFrameClosing && frame->finished()) {
        frameShown = 0;
        frame->setVisible(false);
    }
    // The frame stays while the newest text is still popping in.
    const bool opening = !textWindows.empty() && textWindows.back().state == kTextWindowOpening;
    // The order of the tests matters: the timer counts down only when it is positive and no text
    // is opening. A time of 3 starts the closing on the third such update, and a time of 0 or less
    // leaves the frame open.
    if (frameTime > 0 && !opening && --frameTime == 0)
        frame->setAnimation(frame->currentAnimation() / 10 * 10 + kFrameClosing);
}

void CMessageWindowMgr::draw()
{
    if (frameShown && frame)
        frame->draw(frameContext);
    glyphQuads.clear();
    for (const CTextWindow& w : textWindows)
        if (w.visible)
            w.drawGlyphs(glyphQuads);
    for (const CQuestionWindow& q : questionWindows)
        if (q.visible)
            q.drawGlyphs(glyphQuads);
    submitGlyphQuads(glyphQuads);
}

void CMessageWindowMgr::clear()
{
    // Fonts, the frame and its timer are untouched.
    textWindows.clear();
    questionWindows.clear();
}
