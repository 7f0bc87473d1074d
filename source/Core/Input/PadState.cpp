/*
 * Turns a controller read into one frame of game input. PadState::update calls padStateToButtons,
 * which reads the device through g_padMgr, stores the stick values in the PadRecord and returns
 * button, hat and trigger bits. update then adds stick direction bits, scales the sticks and
 * compares held with the previous call's word to get triggered and repeat, so it counts time in
 * calls.
 */
#include "Core/Input/PadState.h"

#include "Core/Input/CPadMgr.h"

#include <cmath>
#include <cstdlib>

PadRecord* g_padRecords = nullptr;
u32 g_padRecordCount = 0;
PadState g_padState{};

namespace {

// Raw stick values inside this are noise.
constexpr i32 kRawDeadZone = 301;
// A stored stick value past this sets its direction bit.
constexpr i32 kDirectionThreshold = 60;

// Raw 300 gives 0, 301 gives 37 and 1000 gives 125.
i32 stickValue(i32 raw) { return std::abs(raw) >= kRawDeadZone ? raw / 8 : 0; }

u32 hatBits(dinput::DWORD pov)
{
    // The hat angle is in hundredths of a degree, clockwise from up; a diagonal such as 4500 sets
    // two bits, and a centred hat matches none.
    u32 bits = 0;
    if (pov == 0 || pov == 4500 || pov == 31500)
        bits |= padbits::kHatUp;
    if (pov == 9000 || pov == 4500 || pov == 13500)
        bits |= padbits::kHatRight;
    if (pov == 18000 || pov == 13500 || pov == 22500)
        bits |= padbits::kHatDown;
    if (pov == 27000 || pov == 31500 || pov == 22500)
        bits |= padbits::kHatLeft;
    return bits;
}

// |v| - 32 limited to 0..95, scaled to 0..127, with the sign of v.
i16 scaleAxis(i32 v)
{
    i32 a = std::abs(v) - 32;
    a = a < 0 ? 0 : (a > 95 ? 95 : a);
    // v = 92 gives 60 * 127 / 94 = 81; v = 127 gives 95 and so 128, which the limit below brings
    // to 127.
    i32 s = a * 127 / 94;
    if (s > 127)
        s = 127;
    return static_cast<i16>(v < 0 ? -s : s);
}

struct StickOut {
    i16 scaledX, scaledY, outX, outY;
};

StickOut scaleStick(i32 x, i32 y)
{
    StickOut o{scaleAxis(x), scaleAxis(y), 0, 0};
    // The dead zone is round: one axis at 41 scales to 12 and gives no output, but both at 41 have
    // a length of about 17 and pass.
    const double length = std::sqrt(double(o.scaledX) * o.scaledX + double(o.scaledY) * o.scaledY);
    if (length > 12.0) {
        o.outX = o.scaledX;
        o.outY = o.scaledY;
    }
    return o;
}

u32 directionBits(i32 stored, u32 below, u32 above)
{
    const i32 v = static_cast<i8>(static_cast<u8>(stored & 0xFF));
    if (v < -kDirectionThreshold)
        return below;
    if (v > kDirectionThreshold)
        return above;
    return 0;
}

} // namespace

u32 padStateToButtons(PadRecord& record)
{
    if (!g_padMgr || g_padMgr->readState(&record) != 0) {
        // Zeroed sticks keep update from carrying on with the directions of the last good read.
        record.leftX = record.rightX = record.leftY = record.rightY = 0;
        record.extra[0] = record.extra[1] = 0;
        return 0;
    }
    const dinput::DIJOYSTATE& s = record.state;
    u32 bits = 0;
    for (int b = 0; b < 12; ++b)
        if (s.rgbButtons[b] & 0x80)
            bits |= 1u << b;

    CPadMgr& mgr = *g_padMgr;
    // Once both Rx and Ry drop below -500, state 1 becomes 2 and these axes stop driving the right
    // stick.
    if (mgr.otherPad == 1 && static_cast<f32>(s.lRx) < -500.0f && static_cast<f32>(s.lRy) < -500.0f)
        mgr.otherPad = 2;
    // An axis away from -1000 without its button (6 for Rx, 7 for Ry) ends this special treatment.
    if (mgr.otherPad != 0 && ((s.lRx != -1000 && !(bits & 0x40)) || (s.lRy != -1000 && !(bits & 0x80))))
        mgr.otherPad = 0;

    const bool xbox = mgr.xboxPad != 0;
    const bool triggersOnRxRy = mgr.otherPad == 2;
    record.leftX = stickValue(s.lX);
    record.leftY = stickValue(s.lY);
    if (std::abs(s.lRx) >= kRawDeadZone && !triggersOnRxRy)
        record.rightX = s.lRx / 8;
    else if (std::abs(s.lZ) >= kRawDeadZone && !xbox)
        record.rightX = s.lZ / 8;
    else
        record.rightX = 0;
    if (std::abs(s.lRy) >= kRawDeadZone && !triggersOnRxRy)
        record.rightY = s.lRy / 8;
    else if (std::abs(s.lRz) >= kRawDeadZone && !xbox)
        record.rightY = s.lRz / 8;
    else
        record.rightY = 0;

    bits |= hatBits(s.rgdwPOV[0]);

    if (xbox) {
        // zSeen latches on the first nonzero Rz; from then on Z and Rz are read as separate
        // triggers.
        if (!record.zSeen && s.lRz != 0)
            record.zSeen = 1;
        if (!record.zSeen) {
            // One combined trigger axis on Z.
            if (s.lZ >= 768)
                bits |= padbits::kLeftTrigger;
            if (s.lZ <= -768)
                bits |= padbits::kRightTrigger;
        } else {
            if (s.lZ >= 536)
                bits |= padbits::kLeftTrigger;
            if (s.lRz >= 536)
                bits |= padbits::kRightTrigger;
        }
    }
    record.buttons = bits;
    return bits;
}

void PadState::update()
{
    u32 bits = 0;
    PadRecord* record = (g_padRecords && padIndex < g_padRecordCount) ? &g_padRecords[padIndex] : nullptr;
    if (record)
        bits = padStateToButtons(*record);
    frameFlag = 0;
    previousHeld = lastHeld;
    valid = 1;

    const i32 lx = record ? record->leftX : 0;
    const i32 ly = record ? record->leftY : 0;
    const i32 rx = record ? record->rightX : 0;
    const i32 ry = record ? record->rightY : 0;
    // Stick direction bits come only from the stored stick values, so their positions are cleared
    // first.
    held = bits & ~0xFF0000u;
    held |= directionBits(lx, padbits::kLeftLeft, padbits::kLeftRight);
    held |= directionBits(ly, padbits::kLeftUp, padbits::kLeftDown);
    held |= directionBits(rx, padbits::kRightLeft, padbits::kRightRight);
    held |= directionBits(ry, padbits::kRightUp, padbits::kRightDown);

    StickOut left = scaleStick(lx, ly);
    StickOut right = scaleStick(rx, ry);
    leftScaledX = left.scaledX;
    leftScaledY = left.scaledY;
    rightScaledX = right.scaledX;
    rightScaledY = right.scaledY;
    if (mergeSticks) {
        // The right stick stands in only while the left has no output; its own output is zeroed
        // either way.
        if (left.outX == 0 && left.outY == 0) {
            left.outX = right.outX;
            left.outY = right.outY;
        }
        right.outX = right.outY = 0;
    }
    leftOutX = left.outX;
    leftOutY = left.outY;
    rightOutX = right.outX;
    rightOutY = right.outY;
    outputsWritten = 1;
    stickActive = (leftOutX || leftOutY || rightOutX || rightOutY) ? 1 : 0;

    triggered = held & ~previousHeld;
    repeat = triggered;
    if (held != previousHeld) {
        repeatLocked = 0;
        repeatCounter = 0;
    } else if (!repeatLocked) {
        const u8 delay = g_padMgr ? g_padMgr->repeatDelay : 22;
        const u8 interval = g_padMgr ? g_padMgr->repeatInterval : 6;
        ++repeatCounter;
        // With delay 22 and interval 6, an unchanged held word repeats after 22 frames and then
        // every 6: the counter reaches 28 and drops back to 22.
        if (repeatCounter == delay) {
            repeat = held & padbits::kRepeatable;
        } else if (repeatCounter == delay + interval) {
            repeat = held & padbits::kRepeatable;
            repeatCounter = delay;
        }
    }
    lastHeld = held;
}

void PadState::clearButtons(u32 mask)
{
    // lastHeld keeps the bits, so a button still down returns to held next frame without counting
    // as triggered again.
    held &= ~mask;
    triggered &= ~mask;
    repeat &= ~mask;
}
