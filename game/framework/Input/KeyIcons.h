#pragma once
// Where the icons of keys, pad buttons and mouse buttons sit in the atlas
// "keymapping.tga" (60 x 60 texel cells, 17 per row), and which icon an
// action shows. The screen view draws them as 30 x 30 quads.

#include "Core/Types.h"

class CInputConfig;

constexpr const char* kKeyIconAtlas = "keymapping.tga";
constexpr i32 kKeyIconCell = 60;
constexpr i32 kKeyIconsPerRow = 17;
constexpr i32 kKeyIconDrawSize = 30;

// A source rectangle in texels.
struct IconRect {
    i32 x;
    i32 y;
    i32 w;
    i32 h;
};

IconRect iconCellRect(i32 cell);

// The cell of a key (right Ctrl, Alt and Shift show the left ones); -1 when
// the atlas has none.
i32 keyIconCell(u32 scanCode);

// The icon of a logical pad bit in button guide 0, 1 or 2: the guide's own
// cell, else the generic one, else the fallback square. False for another
// guide (nothing to draw).
bool padIconRect(u32 bit, u32 buttonGuide, IconRect& out);

// The pad bit whose icon shows the action's pad binding (0: none, which
// draws the fallback square).
u32 actionPadIconBit(const CInputConfig& config, i32 action);

// The cell of a mouse event bit (the physical button, so swapped buttons
// swap the cells); -1 for any other value.
i32 mouseIconCell(u32 eventBit, bool buttonsSwapped);

// What to draw for a key, a pad bit or an action: false when nothing.
bool keyIconRect(u32 codeOrMask, bool isKey, u32 buttonGuide, IconRect& out);
bool actionIconRect(const CInputConfig& config, i32 action, bool keyboardMode, IconRect& out);
