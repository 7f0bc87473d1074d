/*
 * Once per frame, update() turns the cursor position and the raw buttons into a viewport-relative
 * position and a word of event bits, which the rectangle and click queries then read. Positions
 * are stored in client pixels and scaled to the logical screen only when asked for. Releases are
 * found by comparing with the previous frame's events, and the count of idle frames decides when
 * the cursor is hidden. Both setViewport() and start() are needed before the results mean
 * anything.
 */
#include "framework/Input/CMouseState.h"

#include "Core/App/CAppWindow.h"
#include "Core/Input/CMouseDevice.h"
#include "Core/Input/CursorClientPos.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "Host/win32/InputMetrics.h"
#include "Host/win32/Message.h"

namespace {

constexpr u8 kIdleFramesBeforeHide = 180;

// The opposite case of accepting input: either condition makes positions read -1 and events stay
// empty.
bool blocked() { return overlayBlocksInput() || getDisplaySettings().active.load() == 0; }

} // namespace

CMouseState& getMouseState()
{
    static CMouseState state;
    return state;
}

i32 CMouseState::getX() const
{
    // The size test also guards the division below, since the width is 0 until setViewport() is
    // called.
    if (!enabled || blocked() || width <= 0)
        return -1;
    // With a viewport 1920 wide, x = 960 gives 480. The right edge itself counts as inside, so 960
    // can be returned.
    return static_cast<i32>(static_cast<f32>(x) / static_cast<f32>(width) * 960.0f);
}

i32 CMouseState::getY() const
{
    if (!enabled || blocked() || height <= 0)
        return -1;
    return static_cast<i32>(static_cast<f32>(y) / static_cast<f32>(height) * 544.0f);
}

bool CMouseState::isInRect(const i32* rect) const
{
    return rect && isInRectXY(rect[0], rect[1], rect[2], rect[3]);
}

bool CMouseState::isInRectXY(i32 left, i32 top, i32 right, i32 bottom) const
{
    const i32 lx = getX();
    const i32 ly = getY();
    // All four edges are inclusive. A blocked mouse reads -1, -1 and so misses every rectangle
    // that starts at 0 or beyond.
    return left <= lx && lx <= right && top <= ly && ly <= bottom;
}

bool CMouseState::isClickInRect(const i32* rect) const
{
    return (events & mouseevent::kPrimaryPressed) && isInRect(rect);
}

bool CMouseState::isClickInRectXY(i32 left, i32 top, i32 right, i32 bottom) const
{
    return (events & mouseevent::kPrimaryPressed) && isInRectXY(left, top, right, bottom);
}

bool CMouseState::isClickOnMenuButton() const { return isClickInRectXY(840, 432, 900, 492); }

void CMouseState::requestCursorVisible(bool visible)
{
    const i32 mode = getDisplaySettings().windowMode.load();
    // Only window modes 1 and 2 honour a request to hide; in the others the cursor is wanted
    // visible whatever was asked.
    const u8 wanted = (mode == 1 || mode == 2) ? (visible ? 1 : 0) : 1;
    // update() calls this on every active frame, so a message is posted only when the state
    // changes.
    if (wanted == cursorVisible)
        return;
    cursorVisible = wanted;
    // Posting queues the message for the thread that owns the window and returns without waiting.
    if (g_appWindow && g_appWindow->window)
        win32::PostMessageA(g_appWindow->window, wanted ? kMsgShowCursor : kMsgHideCursor, 0, 0);
}

void CMouseState::setViewport(i32 vx, i32 vy, i32 w, i32 h)
{
    originX = vx;
    originY = vy;
    width = w;
    height = h;
}

void CMouseState::start(i32 viewportX, i32 viewportY)
{
    enabled = 1;
    idleFrames = 0;
    moved = 0;
    events = 0;
    previousEvents = 0;
    f32 cursor[4];
    getCursorClientPos(cursor);
    // The offset serves this one reading and is not stored; update() subtracts the origin given to
    // setViewport().
    x = static_cast<i32>(cursor[0]) - viewportX;
    y = static_cast<i32>(cursor[1]) - viewportY;
}

void CMouseState::update()
{
    using namespace mouseevent;
    if (!enabled)
        return;
    // Saved before the clearing below, as the release tests need last frame's held bits.
    previousEvents = events;
    moved = 0;
    events = 0;
    if (blocked())
        return;

    f32 cursor[4];
    getCursorClientPos(cursor);
    const i32 px = static_cast<i32>(cursor[0]) - originX;
    const i32 py = static_cast<i32>(cursor[1]) - originY;
    // Outside the viewport the position stays at its last value and no events are raised, so such
    // frames count as idle.
    if (px >= 0 && px <= width && py >= 0 && py <= height) {
        if (px != x || py != y) {
            x = px;
            y = py;
            moved = 1;
        }
        if (g_mouse.isWheelTriggered()) {
            if (g_mouse.getWheel() >= 1)
                events |= kWheelUp;
            else if (g_mouse.getWheel() < 0)
                events |= kWheelDown;
        }
        // Asked for each frame, so a change of the system setting takes effect while the game
        // runs.
        const bool swapped = win32::GetSystemMetrics(win32::SM_SWAPBUTTON) != 0;
        if (g_mouse.isLeftTriggered())
            events |= swapped ? kSecondaryPressed : kPrimaryPressed;
        if (g_mouse.isLeftDown())
            events |= swapped ? kSecondaryHeld : kPrimaryHeld;
        if (g_mouse.isRightTriggered())
            events |= swapped ? kPrimaryPressed : kSecondaryPressed;
        if (g_mouse.isRightDown())
            events |= swapped ? kPrimaryHeld : kSecondaryHeld;
        // Has to follow the button tests above, which set this frame's held bits. Held (0x2) last
        // frame and not now adds 0x4 for one frame.
        if ((previousEvents & kPrimaryHeld) && !(events & kPrimaryHeld))
            events |= kPrimaryReleased;
        if ((previousEvents & kSecondaryHeld) && !(events & kSecondaryHeld))
            events |= kSecondaryReleased;
        if (g_mouse.isMiddleTriggered())
            events |= kMiddlePressed;
        if (g_mouse.isMiddleDown())
            events |= kMiddleHeld;
    }

    if (!moved && events == 0) {
        if (cursorVisible) {
            // Counts from 0, so the request to hide comes on the 182nd idle frame in a row, when
            // the old value is 181. The reset keeps the u8 from wrapping.
            const u8 before = idleFrames++;
            if (before > kIdleFramesBeforeHide) {
                idleFrames = 0;
                requestCursorVisible(false);
            }
        }
    } else {
        idleFrames = 0;
        requestCursorVisible(true);
    }
}
