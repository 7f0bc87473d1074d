#pragma once
// The mouse on the 960x544 logical screen: the cursor through the letterbox,
// the buttons as per-frame events (respecting the system's button swap), and
// the cursor hidden in full-screen modes after about three idle seconds.

#include "Core/Types.h"

namespace mouseevent {
constexpr u32 kPrimaryPressed = 0x1;
constexpr u32 kPrimaryHeld = 0x2;
constexpr u32 kPrimaryReleased = 0x4;
constexpr u32 kSecondaryPressed = 0x8;
constexpr u32 kSecondaryHeld = 0x10;
constexpr u32 kSecondaryReleased = 0x20;
constexpr u32 kMiddlePressed = 0x40;
constexpr u32 kWheelUp = 0x80;
constexpr u32 kWheelDown = 0x100;
constexpr u32 kMiddleHeld = 0x200;
} // namespace mouseevent

class CMouseState {
public:
    void update();
    // Logical-screen position; -1 while disabled, the overlay is shown or the
    // window inactive.
    i32 getX() const;
    i32 getY() const;
    bool isInRect(const i32* rect) const;
    bool isInRectXY(i32 left, i32 top, i32 right, i32 bottom) const;
    bool isClickInRect(const i32* rect) const;
    bool isClickInRectXY(i32 left, i32 top, i32 right, i32 bottom) const;
    bool isClickOnMenuButton() const;
    void requestCursorVisible(bool visible);

    // The letterboxed area in client pixels.
    void setViewport(i32 x, i32 y, i32 w, i32 h);
    // The start-up's step once the letterbox is known: enabled, counters and
    // events cleared, the position read relative to the viewport offset.
    void start(i32 viewportX, i32 viewportY);

    i32 x = 0;
    i32 y = 0;
    i32 originX = 0;
    i32 originY = 0;
    i32 width = 0;
    i32 height = 0;
    u32 events = 0;
    u32 previousEvents = 0;
    u8 idleFrames = 0;
    u8 enabled = 0;
    u8 moved = 0;
    u8 cursorVisible = 1;
};

CMouseState& getMouseState();
