// Stamina spent and restored by scripts, and the timers of the equipped talisman.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "Core/Math/SaturateI32.h"
#include "Core/Random/CRandom.h"
#include "Core/Timer/VirtualVBlank.h"
#include "world/Item/CItemMgr.h"

#include <algorithm>

namespace {

constexpr i32 kTalismanHand = 2;
constexpr i32 kTalismanMagatama = 3;
constexpr i32 kTalismanEmblem = 5;
constexpr i32 kTalismanNamazu = 6;
constexpr i32 kCoinItem = 3002;

// Scripts give amounts for 30 frames per second.
f32 frameFactor() { return f32(g_frameRate.load()) / 30.0f; }

// A percentage-like draw of the random source: even values start a timer.
bool evenDraw()
{
    const u32 k = (g_random.random() / 42949672u) % 100u;
    return k % 2 == 0;
}

} // namespace

// Script amounts are any int: sums and products are taken in 64 bits and
// saturated before stamina's own bounds apply.
void CCharacterMgr::addStamina(i32 n)
{
    downRemainder = 0.0f;
    i64 amount = n;
    if (equipTalisman == kTalismanNamazu)
        amount = i64(f32(n) + f32(n) * 0.25f);
    stamina = std::min(saturateI32(i64(stamina) + amount), staminaMax);
}

void CCharacterMgr::downStamina(i32 n)
{
    i64 cost = n;
    if (equipTalisman == kTalismanHand && handTimer > 0) {
        handRemainder += f32(n) * 0.25f;
        if (handRemainder >= 1.0f) {
            cost -= 1;
            handRemainder -= 1.0f;
        }
    }
    const f32 x = f32(cost) / frameFactor();
    i64 units = 0;
    if (x >= 1.0f) {
        units = i64(x);
    } else {
        downRemainder += x;
        if (downRemainder >= 1.0f) {
            units = 1;
            downRemainder -= 1.0f;
        }
    }
    stamina = std::max(saturateI32(i64(stamina) - 2 * units), 0);
}

void CCharacterMgr::updateConditionTimers()
{
    const f32 r = frameFactor();
    switch (equipTalisman) {
    case kTalismanHand:
        if (++handPeriodFrames >= i32(r * 600.0f)) {
            if (evenDraw())
                handTimer = i32(r * 120.0f);
            handPeriodFrames = 0;
        }
        break;
    case kTalismanMagatama:
        if (++magatamaPeriodFrames >= i32(r * 18000.0f)) {
            if (g_itemMgr)
                g_itemMgr->gain(kCoinItem, 1);
            magatamaPeriodFrames = 0;
        }
        break;
    case kTalismanEmblem:
        if (++emblemPeriodFrames >= i32(r * 300.0f)) {
            if (evenDraw())
                emblemTimer = i32(r * 60.0f);
            emblemPeriodFrames = 0;
        }
        break;
    default:
        break;
    }
}

void CCharacterMgr::countDownConditionTimers()
{
    if (equipTalisman == kTalismanHand && handTimer > 0)
        --handTimer;
    if (equipTalisman == kTalismanEmblem && emblemTimer > 0)
        --emblemTimer;
}
