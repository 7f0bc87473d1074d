#pragma once
// What the "$NN" placeholders of a text read: the input bindings and mode,
// the key names, the string list and the game flags. The game's context reads
// the live services (currentPlaceholderContext); tests build their own.

#include "Core/Types.h"

inline constexpr i32 kPlaceholderActions = 26;
inline constexpr i32 kPlaceholderPadButtons = 16;

struct PlaceholderContext {
    u32 keyboardMode = 1;
    u32 buttonGuide = 0;
    i32 keyBinding[kPlaceholderActions] = {};
    i32 padBinding[kPlaceholderActions] = {};
    u32 padMasks[kPlaceholderPadButtons] = {};
    // The name of a key; null gives nothing.
    const char* (*keyName)(i32 scanCode) = nullptr;
    // The text of a string id in the current language, or null.
    const char* (*string)(u32 id) = nullptr;
    // A game flag; unset without save data.
    bool (*flag)(i32 number) = nullptr;
};

// The context of the running game.
PlaceholderContext currentPlaceholderContext();
