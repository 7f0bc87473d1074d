#pragma once
// The user's configuration as kept in settings.ini (section "Settings"):
// window size, position and mode, vsync, music and sound volume steps,
// language, button guide and the bindings of the input actions. The record
// is also the live store of the two volume steps.

#include "Core/Types.h"
#include "framework/Input/InputActions.h"

struct SettingsData {
    static constexpr i32 kMaskedButtons = 12;

    i32 WindowPosX = 0;
    i32 WindowPosY = 0;
    i32 ResolutionWidth = 1280;
    i32 ResolutionHeight = 720;
    u8 WindowMode = 0;
    u8 VSync = 1;
    u8 BgmVolume = 3;
    u8 SeVolume = 3;
    u8 Language = 0;
    u8 ButtonGuide = 0;
    i32 padBindings[kActionCount] = {};
    i32 keyBindings[kActionCount] = {};
    u32 padMasks[kMaskedButtons] = {};
};

// The one record, made on first use.
SettingsData& getSettingsData();

// Limits of the values the game can use; anything else read from the file
// is brought back into them.
namespace settingslimits {
constexpr i32 kMinWidth = 640;
constexpr i32 kMinHeight = 360;
constexpr u8 kMaxVolume = 5;
constexpr u8 kMaxButtonGuide = 2;
constexpr i32 kMaxButtonNumber = 16;
} // namespace settingslimits
