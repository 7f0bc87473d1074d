#pragma once
// The item selection wheel above the player, and in state 6 the popup of an
// item just gained. A plain value: the script manager owns one wheel and keeps
// the popups by value. Its per-frame step is the item manager's.

#include "Core/Types.h"

class CItemWheel {
public:
    enum State : i32 {
        kBuilt = 0,
        kOpening = 1,
        kIdle = 2,
        kRollingRight = 3,
        kRollingLeft = 4,
        kClosing = 5,
        kGainPopup = 6,
        kFinished = 7, // the owner deletes it
    };

    struct Vec3 {
        f32 x = 0.0f;
        f32 y = 0.0f;
        f32 z = 0.0f;
    };

    // Every other field 0.
    CItemWheel(f32 x, f32 y, f32 z) : position{x, y, z} {}

    // One frame through the item manager's step; nothing without one.
    void update();
    // Only an idle ring starts closing.
    void close();
    // Through the item manager; nothing without one.
    void draw() const;
    // Without an item manager both answer the selection.
    i32 nextOwnedIndex() const;
    i32 previousOwnedIndex() const;

    i32 state = kBuilt;
    i32 frame = 0;
    Vec3 position;
    // Added to the position after each step has placed it relative to the player.
    Vec3 offset;
    i32 alpha = 0;
    i32 blinkState = 0;
    i32 blinkCounter = 0;
    i32 selection = 0;
    i32 rotation = 0;
    // Popup: the gained item's record index in the item table (-1 none) and count.
    i32 itemIndex = 0;
    i32 count = 0;
    u8 flag = 0;
};
