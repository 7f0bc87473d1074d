#pragma once
// The game pad as one logical state word per frame: buttons 0-11, the hat
// switch and both sticks as direction bits, with the pressed-this-frame and
// auto-repeat words derived from it, and the sticks as scaled outputs.

#include "Core/Types.h"
#include "Host/dinput/DInputTypes.h"

// Logical bits of the held word.
namespace padbits {
constexpr u32 kHatUp = 0x1000;
constexpr u32 kHatRight = 0x2000;
constexpr u32 kHatDown = 0x4000;
constexpr u32 kHatLeft = 0x8000;
constexpr u32 kLeftUp = 0x10000;
constexpr u32 kLeftRight = 0x20000;
constexpr u32 kLeftDown = 0x40000;
constexpr u32 kLeftLeft = 0x80000;
constexpr u32 kRightUp = 0x100000;
constexpr u32 kRightRight = 0x200000;
constexpr u32 kRightDown = 0x400000;
constexpr u32 kRightLeft = 0x800000;
constexpr u32 kLeftTrigger = 0x400;
constexpr u32 kRightTrigger = 0x800;
// Buttons 6 to 11 and the triggers never auto-repeat.
constexpr u32 kRepeatable = 0xFFF03F;
} // namespace padbits

// One raw controller read and what was made of it.
struct PadRecord {
    dinput::DIJOYSTATE state;
    u8 zSeen;
    u32 index;
    u32 buttons;
    i32 leftX;
    i32 rightX;
    i32 leftY;
    i32 rightY;
    u32 extra[2];
};

extern PadRecord* g_padRecords;
extern u32 g_padRecordCount;

// Reads record 0 through the pad manager and turns it into logical bits
// (0 when the read fails).
u32 padStateToButtons(PadRecord& record);

struct PadState {
    void update();
    // Consumes a press: clears the bits in held, triggered and repeat.
    void clearButtons(u32 mask);

    u32 held;
    u32 triggered;
    u32 repeat;
    u32 previousHeld;
    u32 lastHeld;
    u8 padIndex;
    u8 mergeSticks;
    u8 valid;
    u8 repeatLocked;
    u16 repeatCounter;
    u8 frameFlag;
    u8 stickActive;
    i16 leftOutX;
    i16 leftOutY;
    i16 leftScaledX;
    i16 leftScaledY;
    u8 outputsWritten;
    i16 rightOutX;
    i16 rightOutY;
    i16 rightScaledX;
    i16 rightScaledY;
};

extern PadState g_padState;
