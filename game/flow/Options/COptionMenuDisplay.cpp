// The display page: window mode, resolution and vertical sync, applied only
// after Apply and a yes, as a mode request the main loop carries out.
#include "flow/Options/COptionMenu.h"

#include "Core/App/CAppWindow.h"
#include "Graphics/CGraMgrWin.h"
#include "Host/win32/Display.h"
#include "flow/Menu/MenuAnim.h"
#include "flow/Menu/MenuSound.h"
#include "flow/Options/OptionMenuShared.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Input/CMouseState.h"
#include "framework/Text/CMessageWindowMgr.h"

#include <algorithm>
#include <cstdio>

using namespace menuanim;
using namespace optionmenu;

namespace {

constexpr i32 kModeItem = 0;
constexpr i32 kResolutionItem = 1;
constexpr i32 kVsyncItem = 2;
constexpr i32 kDefaultWindowSize = 7; // 1280 x 720
constexpr i32 kFallbackWidth = 1280;
constexpr i32 kFallbackHeight = 720;
// A held arrow steps at the press, 18 frames later and then every 8.
constexpr i32 kArrowRepeatAt = 18;
// The press sets the counter to 1, so 18 held frames bring it to 19, past the limit, and it steps.
// Restarting at 11, it needs 8 more frames to reach 19 again.
constexpr i32 kArrowRepeatFrom = 11;

constexpr DisplaySize kWindowSizeTable[COptionMenu::kWindowSizes] = {
    {640, 480}, {720, 480}, {720, 576}, {800, 600}, {960, 540}, {1024, 768}, {1152, 864}, {1280, 720},
    {1280, 800}, {1280, 960}, {1280, 1024}, {1366, 768}, {1440, 900}, {1600, 900}, {1680, 1050}, {1920, 1080},
};

// Without a graphics manager vertical sync reads as off.
u8 liveVsync() { return g_graMgr ? g_graMgr->vsync : 0; }

// The size the game shows now: the borderless render size in mode 2, else the client size.
DisplaySize currentSize()
{
    DisplaySettings& ds = getDisplaySettings();
    if (ds.windowMode.load() == 2)
        return {ds.fullWidth.load(), ds.fullHeight.load()};
    return {ds.clientWidth.load(), ds.clientHeight.load()};
}

// Null without a list or for an index outside it, which the callers turn into 1280 x 720. The
// pointer leads into the list of the display settings, so use it before the modes are enumerated
// again.
const DisplaySize* listedSize(i32 index)
{
    const DisplaySettings& ds = getDisplaySettings();
    return ds.modes && index >= 0 && index < ds.modeCount ? &ds.modes[index] : nullptr;
}

} // namespace

i32 windowSizeWidth(i32 index)
{
    return index >= 0 && index < COptionMenu::kWindowSizes ? kWindowSizeTable[index].width : kFallbackWidth;
}

i32 windowSizeHeight(i32 index)
{
    return index >= 0 && index < COptionMenu::kWindowSizes ? kWindowSizeTable[index].height : kFallbackHeight;
}

i32 displaySizeWidth(i32 index)
{
    const DisplaySize* s = listedSize(index);
    return s ? s->width : kFallbackWidth;
}

i32 displaySizeHeight(i32 index)
{
    const DisplaySize* s = listedSize(index);
    return s ? s->height : kFallbackHeight;
}

// resolutionIndex belongs to the fixed window sizes in mode 0 and to the monitor's list in modes 1
// and 2. Index 7 is 1280 x 720 in the first but whatever the eighth entry holds in the second, so
// a mode change must choose a new index.
i32 COptionMenu::selectedWidth() const
{
    return displayMode == 0 ? windowSizeWidth(resolutionIndex) : displaySizeWidth(resolutionIndex);
}

i32 COptionMenu::selectedHeight() const
{
    return displayMode == 0 ? windowSizeHeight(resolutionIndex) : displaySizeHeight(resolutionIndex);
}

// Loads the live settings into the edited copies. The mode list is refreshed first, for the
// monitor the window is on, because the count and the index search below depend on it. Without a
// window or monitor information the existing list is used.
void COptionMenu::enterDisplay()
{
    DisplaySettings& ds = getDisplaySettings();
    if (g_appWindow && g_appWindow->window) {
        win32::MONITORINFOEXA info{};
        // Windows requires the size before the call, and the size of the extended structure is
        // what makes it fill in szDevice.
        info.cbSize = sizeof info;
        win32::HMONITOR monitor = win32::MonitorFromWindow(g_appWindow->window, win32::MONITOR_DEFAULTTONEAREST);
        if (monitor && win32::GetMonitorInfoA(monitor, reinterpret_cast<win32::MONITORINFO*>(&info)))
            ds.enumDisplayModes(info.szDevice);
    }
    cursor = 0;
    displayMode = ds.windowMode.load();
    resolutionCount = ds.modeCount;
    vsync = liveVsync();
    const DisplaySize now = currentSize();
    if (displayMode == 0) {
        // Stays in place when the client size matches none of the table's entries.
        resolutionIndex = kDefaultWindowSize;
        for (i32 i = 0; i < kWindowSizes; ++i)
            if (windowSizeWidth(i) == now.width && windowSizeHeight(i) == now.height) {
                resolutionIndex = i;
                break;
            }
    } else {
        // The last entry stands when no size matches. An empty list gives -1, which the size
        // functions answer with 1280 x 720.
        resolutionIndex = resolutionCount - 1;
        for (i32 i = 0; i < resolutionCount; ++i)
            if (displaySizeWidth(i) == now.width && displaySizeHeight(i) == now.height) {
                resolutionIndex = i;
                break;
            }
    }
    buildResolutionLabel();
}

// Shows the edited values, so enterDisplay must have set the mode and vertical sync before.
void COptionMenu::setupDisplay()
{
    const bool japanese = isJapanese();
    show(anims[0], japanese ? 801 : 811, kCentreX, kCentreY, 0.4f);
    setSpeed(anims[0], 0.0f);
    setFrame(anims[0], vsync ? 0 : 1);
    show(anims[1], 1000, f32(cursorX()), f32(cursorY()), 0.3f);
    setShown(anims[3], true);
    place(anims[3], kCentreX, kCentreY, 0.3f);
    showModeAnimation();
    show(anims[2], vsync ? 840 : 850, kCentreX, kCentreY, 0.3f);
}

void COptionMenu::showModeAnimation()
{
    const bool japanese = isJapanese();
    const i32 number = displayMode == 0 ? (japanese ? 830 : 832) : displayMode == 1 ? (japanese ? 820 : 822)
                                                                                    : (japanese ? 860 : 862);
    setAnimation(anims[3], number);
}

void COptionMenu::navigateDisplay(Steps s)
{
    // Each row owns three rectangles in a fixed order: the row, its left arrow and its right
    // arrow. Row 1 has its arrows at offsets 4 and 5 from kDisplayRow0. Only the arrows of the
    // cursor's row are tested.
    const i32 leftArrow = optionrect::kDisplayRow0 + 3 * cursor + 1;
    const i32 rightArrow = leftArrow + 1;
    // The row's arrows, clicked or held.
    if (s.h == 0) {
        if (clicked(leftArrow)) {
            s.h = -1;
            arrowHold = 1;
        } else if (clicked(rightArrow)) {
            s.h = 1;
            arrowHold = 1;
        } else if (arrowHold > 0) {
            const bool onLeft = pointing(leftArrow);
            // The hold lasts while the button is down over either arrow. Sliding from one to the
            // other keeps the count, and the next step follows the arrow under the pointer.
            if (leftHeld() && (onLeft || pointing(rightArrow))) {
                if (++arrowHold > kArrowRepeatAt) {
                    arrowHold = kArrowRepeatFrom;
                    s.h = onLeft ? -1 : 1;
                }
            } else {
                arrowHold = 0;
            }
        }
    } else {
        // A step from the keys or the wheel ends a mouse hold, so the two do not add up.
        arrowHold = 0;
    }
    // The item.
    if (s.h == 0) {
        if (s.v != 0)
            selectItem(stepList(cursor, s.v, 2), 0.3f);
        else if (getMouseState().moved)
            for (i32 row = 0; row < 3; ++row)
                if (pointing(optionrect::kDisplayRow0 + 3 * row)) {
                    selectItem(row, 0.3f);
                    break;
                }
        return;
    }
    if (cursor == kModeItem) {
        // The mode wraps, from the wheel too.
        displayMode = (displayMode + s.h + 3) % 3;
        if (displayMode == 0 || displayMode == 2)
            lockRepeat();
        // Ends the hold, so a held arrow changes the mode once per click.
        arrowHold = 0;
        playMenuSe(menuse::kCursor);
        // The old index would point into the wrong list after the switch. The lower bound of 0
        // covers an empty mode list.
        resolutionIndex = displayMode == 0 ? kDefaultWindowSize : std::max(resolutionCount - 1, 0);
        showModeAnimation();
        buildResolutionLabel();
    } else if (cursor == kResolutionItem) {
        // The wheel stops at the ends, keys and arrows wrap.
        const i32 n = displayMode == 0 ? kWindowSizes : resolutionCount;
        // With no entries there is no valid index to step to, and n - 1 would be -1.
        if (n <= 0)
            return;
        // With the 16 window sizes, a step of 1 from 15 gives 16: a key or an arrow goes to 0, the
        // wheel stays at 15.
        i32 next = resolutionIndex + s.h;
        if (next < 0)
            next = s.wheel ? 0 : n - 1;
        else if (next > n - 1)
            next = s.wheel ? n - 1 : 0;
        // Reaching either end stops the held arrow and the key repeat, so a further press is
        // needed to wrap.
        if (next == 0 || next == n - 1) {
            arrowHold = 0;
            lockRepeat();
        }
        // The index is unchanged when the wheel is stopped at an end or the list has one entry;
        // then there is no sound and no new label.
        if (next != resolutionIndex) {
            resolutionIndex = next;
            playMenuSe(menuse::kCursor);
            buildResolutionLabel();
        }
    } else if (cursor == kVsyncItem) {
        // Either arrow switches vertical sync.
        playMenuSe(menuse::kCursor);
        arrowHold = 0;
        lockRepeat();
        vsync = vsync ? 0 : 1;
        setAnimation(anims[2], vsync ? 840 : 850);
    }
}

// subState 0 browses, 1 waits for the answer to Apply and 2 for the answer to leaving. While a
// question is open navigate is not called, so the selection being asked about cannot change.
void COptionMenu::updateDisplay()
{
    if (subState == 1) {
        const i32 q = updateQuestion();
        if (q == -1)
            return;
        if (q == 0)
            applyDisplay();
        // Yes and no both return to the page; leaving it takes a separate cancel.
        subState = 0;
        closeQuestion();
        return;
    }
    if (subState == 2) {
        const i32 q = updateQuestion();
        if (q == -1)
            return;
        // A yes leaves the question open here, since the page change in the next update closes it.
        if (q == 0)
            requestedPage = OPTION_PAGE_TOP;
        else
            closeQuestion();
        subState = 0;
        return;
    }
    navigate();
    if (pressed(kActionApply) || middlePressed() || clicked(optionrect::kDisplayApply)) {
        if (isDisplayEdited()) {
            playMenuSe(menuse::kDecide);
            subState = 1;
            openQuestion(OPTION_QUESTION_APPLY);
        } else {
            playMenuSe(menuse::kRefused);
        }
    }
    // Tested after Apply, so if both arrive in one frame the question about leaving replaces the
    // one about applying.
    if (pressed(kActionCancel) || rightPressed() || clicked(optionrect::kBack)) {
        playMenuSe(menuse::kCancel);
        if (isDisplayEdited()) {
            subState = 2;
            openQuestion(OPTION_QUESTION_DISCARD);
        } else {
            requestedPage = OPTION_PAGE_TOP;
        }
    }
}

// Compares with the live state, not with values kept from entry, and by size instead of index.
// Stepping away and back to the same size therefore does not count as an edit.
bool COptionMenu::isDisplayEdited() const
{
    const DisplaySize now = currentSize();
    return displayMode != getDisplaySettings().windowMode.load() || vsync != liveVsync() ||
           selectedWidth() != now.width || selectedHeight() != now.height;
}

// Vertical sync is written straight away, while the mode and size go out as a request. The request
// is made even if only vertical sync was changed.
void COptionMenu::applyDisplay()
{
    if (displayMode < 0 || displayMode > 2)
        return;
    if (g_graMgr)
        g_graMgr->vsync = vsync;
    const i32 w = selectedWidth(), h = selectedHeight();
    if (w > 0 && h > 0)
        getDisplaySettings().setRequest(displayMode, w, h);
}

// Reads the mode and the index, so both must be updated first. The old label is cleared before the
// new one is made, or the two would overlap.
void COptionMenu::buildResolutionLabel()
{
    clearWindows();
    CMessageWindowMgr* windows = messageWindows();
    if (!windows)
        return;
    // Enough for two int values of up to 11 characters, the x and the terminator, 24 in all.
    char text[32];
    std::snprintf(text, sizeof text, "%dx%d", selectedWidth(), selectedHeight());
    windows->createTextWindowWithText(0, 0.3f, 1.0f, 1.0f, 0, 0, 0, text, 524.0f, 240.0f);
}

void COptionMenu::drawDisplay()
{
    drawGuideIcon(kActionApply, 650.0f, 0.1f);
    drawGuideIcon(kActionCancel, 830.0f, 0.1f);
}
