#pragma once
// Everything the message windows share: the two font slots (0 "font",
// 1 "tegaki"), the text and question windows (addressed by their index in
// the arrays) and the window frame animation. Updated and drawn once per
// frame by the scenes; main thread only.

#include "Core/Types.h"
#include "framework/Text/CQuestionWindow.h"
#include "framework/Text/CTextWindow.h"
#include "framework/Text/CWindowFrameAnimation.h"
#include "framework/Text/GlyphQuad.h"
#include "framework/Text/MessageFont.h"

#include <memory>
#include <vector>

class CDrawContext;
class CGraResource;
class CResourceFile;

class CMessageWindowMgr {
public:
    static constexpr i32 kFontSlots = 2;
    static constexpr i32 kQuestionFontSlot = 1;

    CMessageWindowMgr();
    ~CMessageWindowMgr();
    CMessageWindowMgr(const CMessageWindowMgr&) = delete;
    CMessageWindowMgr& operator=(const CMessageWindowMgr&) = delete;

    // Installs the font whose header begins 32 bytes into the file's bytes and
    // takes a reference to its texture. A refused font logs the file's name and
    // leaves the slot without a font; false then.
    bool setFont(i32 slot, const CResourceFile* fontFile, CGraResource* texture);
    // Installs the header and glyph entries at `header`; `available` is the
    // number of bytes from there to the end of the data.
    bool setFontData(i32 slot, const u8* header, u64 available, std::string* why = nullptr);
    // The frame animation; the manager owns it.
    void setFrameInstance(std::unique_ptr<CWindowFrameAnimation> instance);
    // Makes the frame from the loaded "ch6110.pxd"; false (no frame) when the
    // file or a Pixie instance is missing.
    bool loadWindowAnimation();

    // Window creation answers the new window's index, or -1 (a slot other than
    // 0 or 1, a null text).
    i32 createTextWindow(i32 slot, i32 duration, bool animated, bool centred);
    // `texts` ends at its first null entry.
    i32 createTextWindowWithLines(i32 slot, f32 depth, f32 scaleX, f32 scaleY, i32 duration, bool animated,
                                  bool centred, const char* const* texts, f32 x, f32 y);
    i32 createTextWindowWithText(i32 slot, f32 depth, f32 scaleX, f32 scaleY, i32 unused0, i32 unused1,
                                 i32 unused2, const char* text, f32 x, f32 y);
    i32 createTextWindowFromTable(i32 slot, f32 depth, f32 scaleX, f32 scaleY, i32 unused0, i32 unused1,
                                  i32 unused2, u32 stringId, f32 x, f32 y);

    // Setters and getters ignore an index outside the arrays.
    void setWindowSpacing(i32 window, f32 characterSpacing, f32 lineSpacing);
    void setWindowPosition(i32 window, f32 characterSpacing, f32 lineSpacing)
    {
        setWindowSpacing(window, characterSpacing, lineSpacing);
    }
    void setWindowColours(i32 window, i32 red, i32 green, i32 blue, i32 alpha);

    // Appends a question window in font slot 1 with the answers of `texts`
    // (up to the first null entry); answers its index.
    i32 putQuestion(bool animated, i32 alignment, const char* const* texts, f32 x, f32 y, f32 depth);
    void setQuestionCursor(i32 window, i32 cursor);
    void decideQuestion(i32 window);
    i32 getQuestionCursor(i32 window) const;
    i32 getQuestionLineCount(i32 window) const;
    i32 getQuestionLineWidth(i32 window, i32 answer) const;
    i32 getQuestionLineHeight(i32 window) const;
    i32 getQuestionLinePitch(i32 window) const;
    i32 getQuestionX(i32 window) const;
    i32 getQuestionY(i32 window) const;

    // Chooses the frame animation for a window style (0..3).
    void setFrameAnimation(i32 style);

    void update();
    // Draws the frame, then collects the glyph quads of every visible window
    // (text windows first) and hands them to the screen view.
    void draw();
    void clear();

    std::unique_ptr<MessageFont> fonts[kFontSlots];
    std::vector<CTextWindow> textWindows;
    std::vector<CQuestionWindow> questionWindows;
    CDrawContext* frameContext = nullptr;
    std::unique_ptr<CWindowFrameAnimation> frame;
    u8 frameShown = 0;
    i32 frameTime = 0;
    // The glyph quads of the last draw, in drawing order.
    std::vector<GlyphQuad> glyphQuads;

private:
    CTextWindow* textWindow(i32 window);
    const CQuestionWindow* question(i32 window) const;
    CQuestionWindow* question(i32 window);
};

// Frame animation numbers: 100 + 10 x kind + phase.
inline constexpr i32 kFrameOpening = 1;
inline constexpr i32 kFrameShown = 2;
inline constexpr i32 kFrameClosing = 3;
i32 frameAnimationKind(i32 style);
