#pragma once
// A row of answers side by side: the answer under the cursor is highlighted;
// after the decision the chosen one grows while the others shrink and fade.

#include "framework/Text/CMessageWindowBase.h"

enum QuestionWindowState : i32 {
    kQuestionOpening = 1,
    kQuestionWaiting = 2,
    kQuestionClosing = 3,
    kQuestionStatic = 4,
    kQuestionEnded = 5,
    kQuestionRemoved = 6,
};

enum QuestionAlignment : i32 {
    kQuestionAlignLeft = 0,
    kQuestionAlignCentre = 1,
    kQuestionAlignRight = 2,
};

class CQuestionWindow : public CMessageWindowBase {
public:
    enum Colour { kRedNormal, kRedSelected, kGreenNormal, kGreenSelected, kBlueNormal, kBlueSelected };

    // Frames of the fade-in and of the closing effect.
    static constexpr i32 kAnimationFrames = 6;
    static constexpr f32 kSelectedTargetScale = 1.5f;
    static constexpr f32 kOtherTargetScale = 0.2f;
    static constexpr f32 kScreenWidth = 960.0f;

    CQuestionWindow(MessageFont* font, bool animated, i32 alignment);

    void updateAndDraw() override;

    // Copies at most 255 bytes of the text (cut on a character boundary) as
    // one more answer, unless it has no character.
    void addAnswer(const char* text);

    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 depth = 0.0f;
    i32 colours[6] = {64, 255, 64, 255, 64, 255};
    i32 alignment = kQuestionAlignLeft;
    i32 cursor = 0;
    u8 decided = 0;
    i32 state = kQuestionOpening;
    i32 counter = 0;
    u8 animated = 0;

private:
    void stepState();
    void layout();
};
