#include "framework/Settings/DefaultBindings.h"

#include "framework/Input/CInputConfig.h"

namespace {

constexpr i32 kPadBinding[kActionCount] = {12, 13, 14, 15, 7, 0, 1, 3, 2, 6, 4, 5, 0, 1, 0, 3, 2, 6, 26, 26, 26, 26, 4,
    5, 5, 4};

constexpr i32 kKeyLayouts[2][kActionCount] = {
    // Arrows, Esc, Z, X, V, C, B, Q, E, and W A S D for the light.
    {200, 203, 208, 205, 1, 44, 45, 47, 46, 48, 16, 18, 44, 45, 44, 47, 46, 48, 17, 30, 31, 32, 16, 18, 18, 16},
    // W A S D, O, Enter, Space, H, G, Q, left Shift, U, and I J K L for the light.
    {17, 30, 31, 32, 24, 28, 57, 35, 34, 16, 42, 22, 28, 57, 28, 35, 34, 16, 23, 36, 37, 38, 42, 22, 22, 42},
};

constexpr u32 kPadMasks[2][16] = {
    {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048, 4096, 32768, 16384, 8192},
    {2, 4, 1, 8, 16, 32, 256, 512, 1024, 2048, 64, 128, 4096, 32768, 16384, 8192},
};

} // namespace

i32 getDefaultPadBinding(i32 action) { return action >= 0 && action < kActionCount ? kPadBinding[action] : 0; }

i32 getDefaultKeyBinding(i32 layout, i32 action)
{
    if (layout < 0 || layout > 1 || action < 0 || action >= kActionCount)
        return 0;
    return kKeyLayouts[layout][action];
}

u32 getDefaultPadMaskOfLayout(i32 button, bool secondLayout)
{
    return button >= 0 && button < 16 ? kPadMasks[secondLayout ? 1 : 0][button] : 0;
}

u32 getDefaultPadMask(i32 button) { return getDefaultPadMaskOfLayout(button, getInputConfig().secondPadLayout != 0); }
