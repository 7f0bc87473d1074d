/*
 * Finds the atlas rectangle of the icon for a key, a pad button or a mouse event. Keys and mouse
 * events are first turned into a cell number, which iconCellRect converts to texels; pad buttons
 * go through tables that depend on the button guide. actionIconRect starts from an action instead
 * and picks its key or its pad button by the current mode.
 */
#include "framework/Input/KeyIcons.h"

#include "framework/Input/CInputConfig.h"

namespace {

// The position is the cell number and the value the scan code shown there: the first entry makes
// scan code 2 use cell 0.
constexpr u8 kKeyCells[100] = {
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 144, 125, 16, 17, 18, 19, //
    20, 21, 22, 23, 24, 25, 145, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, //
    39, 146, 27, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 43, 211, 255, 1, //
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88, 15, 29, 56, 14, 255, //
    58, 255, 42, 255, 57, 255, 28, 255, 200, 203, 208, 205, 210, 199, 207, 201, 209, //
    69, 79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 181, 55, 74, 78};

struct TexelPos {
    i32 x;
    i32 y;
};

// Buttons 0..11 (bit 1 << i) in guides 0 and 1.
constexpr TexelPos kGuideCells[2][12] = {
    {{960, 420}, {0, 480}, {60, 480}, {120, 480}, {300, 480}, {360, 480}, {180, 480}, {240, 480}, {780, 480},
        {720, 480}, {420, 480}, {480, 480}},
    {{120, 540}, {0, 540}, {960, 480}, {60, 540}, {180, 540}, {240, 540}, {300, 540}, {360, 540}, {660, 540},
        {600, 540}, {420, 540}, {480, 540}},
};

constexpr IconRect kFallback{64, 256, 64, 64};

// The button index of a single-bit mask 0x1..0x800, else -1.
i32 buttonIndex(u32 bit)
{
    for (i32 i = 0; i < 12; ++i)
        if (bit == (1u << i))
            return i;
    return -1;
}

i32 genericPadCell(u32 bit)
{
    // The twelve buttons take cells 103 to 114, and the bits below continue with 115 to 121.
    if (i32 i = buttonIndex(bit); i >= 0)
        return 103 + i;
    switch (bit) {
    case 0x10000:
        return 115;
    case 0x20000:
        return 116;
    case 0x40000:
        return 117;
    case 0x80000:
        return 118;
    case 0x100000:
        return 119;
    case 0x200000:
        return 120;
    case 0x400000:
        return 121;
    default:
        return -1;
    }
}

// Button guide 1 lays out the pad's buttons in another order.
constexpr u32 kGuide1Bits[12] = {0x2, 0x4, 0x1, 0x8, 0x10, 0x20, 0x100, 0x200, 0x400, 0x800, 0x40, 0x80};

} // namespace

IconRect iconCellRect(i32 cell)
{
    // The remainder gives the column and the quotient the row. Callers test for -1 first, as a
    // negative cell has no place in the atlas.
    return IconRect{kKeyIconCell * (cell % kKeyIconsPerRow), kKeyIconCell * (cell / kKeyIconsPerRow), kKeyIconCell,
        kKeyIconCell};
}

i32 keyIconCell(u32 scanCode)
{
    // These three codes are not in the table and borrow another key's cell: 157 is looked up as 29
    // and ends at cell 64.
    if (scanCode == 157)
        scanCode = 29;
    else if (scanCode == 184)
        scanCode = 56;
    else if (scanCode == 54)
        scanCode = 42;
    for (i32 n = 0; n < 100; ++n)
        if (kKeyCells[n] == scanCode)
            return n;
    // Scan code 0, the value of a cleared binding, is not in the table either and so has no icon.
    return -1;
}

bool padIconRect(u32 bit, u32 buttonGuide, IconRect& out)
{
    if (buttonGuide > 2)
        return false;
    // Guides 0 and 1 have their own pictures for the twelve buttons; other bits, and everything in
    // guide 2, use the generic cells.
    if (buttonGuide < 2) {
        if (i32 i = buttonIndex(bit); i >= 0) {
            const TexelPos p = kGuideCells[buttonGuide][i];
            out = IconRect{p.x, p.y, kKeyIconCell, kKeyIconCell};
            return true;
        }
    }
    const i32 cell = genericPadCell(bit);
    // A bit without a cell still succeeds, with the fallback rectangle; only a guide above 2
    // answers false.
    out = cell >= 0 ? iconCellRect(cell) : kFallback;
    return true;
}

u32 actionPadIconBit(const CInputConfig& config, i32 action)
{
    // The action is used as an index unchecked, so callers test its range first.
    const u32 mask = config.bindingMask(config.padBinding[action]);
    i32 index = -1;
    // Searches for the slot by mask, and the first of equal masks wins. Slot 2 gives 0x1 in guide
    // 1 and 0x4 in the others.
    for (i32 i = 0; i < CInputConfig::kPadButtons; ++i)
        if (config.padMasks[i] == mask) {
            index = i;
            break;
        }
    if (index < 0 || index >= 12)
        return 0;
    return config.buttonGuide == 1 ? kGuide1Bits[index] : 1u << index;
}

i32 mouseIconCell(u32 eventBit, bool buttonsSwapped)
{
    // Pressed, held and released share one picture. The event bits are already logical, so a swap
    // exchanges the two cells to show the physical button.
    switch (eventBit) {
    case 0x1:
    case 0x2:
    case 0x4:
        return buttonsSwapped ? 101 : 100;
    case 0x8:
    case 0x10:
    case 0x20:
        return buttonsSwapped ? 100 : 101;
    case 0x40:
    case 0x80:
    case 0x100:
    case 0x200:
        return 102;
    default:
        return -1;
    }
}

bool keyIconRect(u32 codeOrMask, bool isKey, u32 buttonGuide, IconRect& out)
{
    // The same number is a pad bit or a scan code depending on isKey. Unlike a pad bit, an unknown
    // key gives no icon and leaves out untouched.
    if (!isKey)
        return padIconRect(codeOrMask, buttonGuide, out);
    const i32 cell = keyIconCell(codeOrMask);
    if (cell < 0)
        return false;
    out = iconCellRect(cell);
    return true;
}

bool actionIconRect(const CInputConfig& config, i32 action, bool keyboardMode, IconRect& out)
{
    // Guards both paths below, which index the binding arrays directly.
    if (action < 0 || action >= kActionCount)
        return false;
    if (keyboardMode)
        return keyIconRect(static_cast<u32>(config.keyBinding[action]), true, config.buttonGuide, out);
    return keyIconRect(actionPadIconBit(config, action), false, config.buttonGuide, out);
}
