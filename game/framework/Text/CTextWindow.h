#pragma once
// A window of text lines on the logical screen: each character pops in, the
// window shows for its duration, then fades upwards and ends.

#include "framework/Text/CMessageWindowBase.h"

enum TextWindowState : i32 {
    kTextWindowOpening = 1,
    kTextWindowShown = 2,
    kTextWindowClosing = 3,
    kTextWindowStatic = 4,
    kTextWindowFinished = 5,
};

class CTextWindow : public CMessageWindowBase {
public:
    enum Channel { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

    // Frames a character takes to pop in, and the delay from one to the next.
    static constexpr i32 kPopInFrames = 5;
    static constexpr i32 kPopInStagger = 2;
    // Frames of the closing fade.
    static constexpr i32 kFadeFrames = 12;
    static constexpr f32 kScreenWidth = 960.0f;
    static constexpr f32 kLineHeight = 32.0f;

    CTextWindow(MessageFont* font, i32 duration, bool animated, bool centred);

    void updateAndDraw() override;

    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 depth = 0.0f;
    // Red, green, blue, alpha; the low byte of each is drawn.
    i32 colour[4] = {255, 255, 255, 255};
    f32 scaleX = 1.0f;
    f32 scaleY = 1.0f;
    u8 centred = 0;
    u8 closeRequest = 0;
    i32 state = kTextWindowOpening;
    i32 counter = 0;
    u8 animated = 0;
    // Frames; negative never ends.
    i32 displayTime = -1;

private:
    void stepState();
    void layout();
};
