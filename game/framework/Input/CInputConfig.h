#pragma once
// The input actions' bindings (a pad button and a key each) and the queries
// the game makes on them; also decides once per frame whether the player
// uses the keyboard or the pad.

#include "Core/Types.h"
#include "framework/Input/InputActions.h"

#include <atomic>

class CInputConfig {
public:
    static constexpr i32 kPadButtons = 16;

    // Pad triggered word or key pressed this frame.
    bool isActionDown(i32 action) const;
    // Pad held word or key held.
    bool isActionPress(i32 action) const;
    // Pad repeat word or key repeat.
    bool isActionRepeat(i32 action) const;
    // Pad only: every bit of the action's mask in the triggered, held or
    // repeat word. An action with nothing to press never answers true.
    bool isActionJustDown(i32 action) const;
    bool isActionJustPress(i32 action) const;
    bool isActionJustRepeat(i32 action) const;

    // -127..127: the pad's right stick, or the light-direction keys while
    // the stick is centred.
    f32 getRightStickX() const;
    f32 getRightStickY() const;

    void detectDevice();
    void resetKeyboardBindings(u32 layout);
    static bool canShareBinding(i32 a, i32 b);

    // The pad bits of the action's binding, plus the left-stick bit of a
    // direction action. 0 for an action outside 0..25.
    u32 actionMask(i32 action) const;
    // The mask of a pad binding, 0 when it names no button.
    u32 bindingMask(i32 binding) const;

    i32 padBinding[kActionCount] = {};
    i32 keyBinding[kActionCount] = {};
    u32 padMasks[kPadButtons] = {};
    // Written by the window procedure on the window thread.
    std::atomic<u8> windowActive{0};
    u8 secondPadLayout = 0;
    u32 keyboardMode = 1;
    u32 buttonGuide = 0;
};

CInputConfig& getInputConfig();

// Set by the game to ignore every action.
extern u8 g_inputDisabled;

// Whether the game takes input now: the overlay is hidden, the window active
// and input not disabled.
bool inputAvailable();
