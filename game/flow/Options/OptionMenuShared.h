#pragma once
// The input tests, text windows and icon drawing the options pages share.

#include "Core/Types.h"

class CMessageWindowMgr;

namespace optionmenu {

// Icon tints, alpha in the top byte and red in the low byte.
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr u32 kLightBlue = 0xFFFF8080u; // red 128, green 128, blue 255
constexpr u32 kCyan = 0xFFFFFF80u;      // red 128, green 255, blue 255
constexpr f32 kGuideY = 507.0f;

// The action went down this frame.
bool pressed(i32 action);
// The action went down this frame or repeats.
bool repeating(i32 action);
// Stops the auto-repeat of the held pad button until it is released.
void lockRepeat();
bool leftPressed();
bool leftHeld();
bool rightPressed();
bool middlePressed();

// The game's message windows; null when there are none.
CMessageWindowMgr* messageWindows();
void clearWindows();
// A window with the text of a string id; nothing for a missing string.
i32 showString(u32 stringId, f32 x, f32 y, f32 depth, f32 scale);
void setWindowColour(i32 window, i32 red, i32 green, i32 blue);

// The icon of an action in the current keyboard-or-pad mode, white.
void drawActionIconAt(i32 action, f32 x, f32 y, f32 depth);
// The same on the guide band.
void drawGuideIcon(i32 action, f32 x, f32 depth);
// A key (keyboard) or pad button icon.
void drawKeyIconAt(u32 codeOrMask, bool isKey, f32 x, f32 y, f32 depth, u32 colour);
// The marker of a mouse button (1 left, 8 right, 64 middle).
void drawMouseIconAt(u32 mouseBit, f32 x, f32 y, f32 depth);

} // namespace optionmenu
