#pragma once
// The options screen's mouse rectangles (left, top, right, bottom, bounds
// included, on the 960 x 544 screen) by language, and where its cursor goes.

#include "Core/Types.h"

namespace optionrect {
// Indices into the 87 rectangles.
constexpr i32 kBack = 0;
constexpr i32 kYes = 1;
constexpr i32 kNo = 2;
constexpr i32 kTopRow0 = 3; // rows 0-4
constexpr i32 kTopDecide = 8;
constexpr i32 kJapanese = 9;
constexpr i32 kEnglish = 10;
constexpr i32 kDisplayRow0 = 11; // per row: the row, its left arrow, its right arrow
constexpr i32 kDisplayApply = 20;
constexpr i32 kControlsRow0 = 21; // rows 0-2
constexpr i32 kControlsDecide = 24;
constexpr i32 kStyle0 = 25; // styles 0-2
constexpr i32 kLayoutLeft = 28;
constexpr i32 kLayoutRight = 29;
constexpr i32 kScrollUp = 30;
constexpr i32 kScrollDown = 31;
constexpr i32 kSoundBack = 32;
constexpr i32 kMusicRow = 33;
constexpr i32 kMusicBox0 = 34; // levels 0-5
constexpr i32 kEffectRow = 40;
constexpr i32 kEffectBox0 = 41; // levels 0-5
constexpr i32 kPadActionButton0 = 47; // buttons 0-11
constexpr i32 kActionList = 59;
constexpr i32 kPadButtonButton0 = 60; // buttons 0-11
// Pad action page guides: Menu, Revert, Apply, Cancel, Decide.
constexpr i32 kPadActionMenu = 72;
constexpr i32 kPadActionRevert = 73;
constexpr i32 kPadActionApply = 74;
constexpr i32 kPadActionCancel = 75;
constexpr i32 kPadActionDecide = 76;
// Pad button page guides: Pause, Apply, Revert, Cancel, Decide.
constexpr i32 kPadButtonPause = 77;
constexpr i32 kPadButtonApply = 78;
constexpr i32 kPadButtonRevert = 79;
constexpr i32 kPadButtonCancel = 80;
constexpr i32 kPadButtonDecide = 81;
// Keyboard page guides: PageLeft, PageRight, Apply, Revert, Cancel.
constexpr i32 kKeyPageLeft = 82;
constexpr i32 kKeyPageRight = 83;
constexpr i32 kKeyApply = 84;
constexpr i32 kKeyRevert = 85;
constexpr i32 kKeyCancel = 86;
constexpr i32 kCount = 87;
} // namespace optionrect

struct OptionRect {
    i32 left, top, right, bottom;
};

// All 87 rectangles for the language (0 English, else Japanese).
void buildOptionHitRects(u8 language, OptionRect (&rects)[optionrect::kCount]);

// The pad picture: where logical button b's icon sits on the pad action page
// (the pad button page moves it by -64, -6), the button each direction
// reaches from it (0 Left, 1 Right, 2 Up, 3 Down), and where its action
// names start.
struct PadPictureButton {
    i32 x, y;
    i32 neighbour[4];
    i32 labelX, labelY;
};
const PadPictureButton& padPictureButton(i32 button); // 0..11
constexpr i32 kPadButtonPageDx = -64;
constexpr i32 kPadButtonPageDy = -6;
constexpr i32 kPadButtonsEdited = 12;
