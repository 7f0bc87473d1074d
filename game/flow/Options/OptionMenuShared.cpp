/*
 * Gives the options pages short calls for input, text windows and icons, so that they need not
 * reach the global managers themselves. Input tests read the current state on each call. Window
 * and icon calls check that their manager exists and otherwise do nothing, which lets a page run
 * without its display.
 */
#include "flow/Options/OptionMenuShared.h"

#include "Core/Input/PadState.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"

namespace optionmenu {

bool pressed(i32 action) { return getInputConfig().isActionDown(action); }
bool repeating(i32 action) { return getInputConfig().isActionRepeat(action); }
void lockRepeat() { g_padState.repeatLocked = 1; }
bool leftPressed() { return (getMouseState().events & mouseevent::kPrimaryPressed) != 0; }
bool leftHeld() { return (getMouseState().events & mouseevent::kPrimaryHeld) != 0; }
bool rightPressed() { return (getMouseState().events & mouseevent::kSecondaryPressed) != 0; }
bool middlePressed() { return (getMouseState().events & mouseevent::kMiddlePressed) != 0; }

// The manager hangs on the resource table, so callers must expect null as long as that table is
// absent.
CMessageWindowMgr* messageWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

void clearWindows()
{
    if (CMessageWindowMgr* windows = messageWindows())
        windows->clear();
}

i32 showString(u32 stringId, f32 x, f32 y, f32 depth, f32 scale)
{
    CMessageWindowMgr* windows = messageWindows();
    // Without a manager the result is -1; passing that on to setWindowColour() is harmless, since
    // the same missing manager stops it.
    return windows ? windows->createTextWindowFromTable(0, depth, scale, scale, 0, 0, 0, stringId, x, y) : -1;
}

void setWindowColour(i32 window, i32 red, i32 green, i32 blue)
{
    if (CMessageWindowMgr* windows = messageWindows())
        windows->setWindowColours(window, red, green, blue, 255);
}

void drawActionIconAt(i32 action, f32 x, f32 y, f32 depth)
{
    // The mode is read at each draw, so the icon changes as soon as the player switches between
    // keyboard and pad.
    if (g_screenView)
        g_screenView->drawActionIcon(action, getInputConfig().keyboardMode != 0, x, y, depth, kWhite);
}

// Fixes the height alone; x is left to the page because the texts beside the icons differ in width
// by language.
void drawGuideIcon(i32 action, f32 x, f32 depth) { drawActionIconAt(action, x, kGuideY, depth); }

void drawKeyIconAt(u32 codeOrMask, bool isKey, f32 x, f32 y, f32 depth, u32 colour)
{
    if (g_screenView)
        g_screenView->drawKeyIcon(codeOrMask, isKey, x, y, depth, colour);
}

void drawMouseIconAt(u32 mouseBit, f32 x, f32 y, f32 depth)
{
    if (g_screenView)
        g_screenView->drawMouseIcon(mouseBit, x, y, depth);
}

} // namespace optionmenu
