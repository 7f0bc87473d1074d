// The item wheel's and the gain popup's frame step, and the owned rows the
// wheel turns between.

#include "world/Item/CItemMgr.h"

#include "framework/WorldInterface/CItemWheel.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <vector>

namespace {

// Six steps make one movement: alpha gains 6 x 42 = 252 and is then set to 255, the ring rises 18
// pixels, and a roll turns 6 x 6 = 36 degrees, which is the spacing of the slots. Change one of
// these and the others must follow.
constexpr i32 kStepFrames = 6;
constexpr i32 kAlphaStep = 42;
constexpr f32 kRiseStep = 3.0f;
constexpr i32 kRollStep = 6;
constexpr i32 kBobFrames = 16;
constexpr i32 kBobOffset = 12;
constexpr i32 kPopupFrames = 36;
// Rows the backward walk may collect: every row of the item block and one.
constexpr i32 kBackwardLimit = 247;
constexpr i32 kForwardLimit = 5;

// The shifts over frames 1 to 6 sum to zero: -10, +9, -3, +4. While a main player exists,
// updateWheel has just rewritten the position, so a shift lasts for that frame alone. Frames 24 to
// 35 then take off 12 x 20 = 240 alpha, and frame 36 ends the popup.
void popupStep(CItemWheel& w)
{
    const i32 f = ++w.frame;
    if (f == 1)
        w.position.y -= 10.0f;
    else if (f == 2 || f == 3)
        w.position.y += 4.5f;
    else if (f == 4 || f == 5)
        w.position.y -= 1.5f;
    else if (f == 6)
        w.position.y += 4.0f;
    else if (f >= 24 && f < kPopupFrames)
        w.alpha -= 20;
    else if (f == kPopupFrames) {
        w.state = CItemWheel::kFinished;
        w.frame = 0;
    }
}

} // namespace

bool CItemMgr::isWheelRow(i32 row) const
{
    const ItemRecord* record = getItemRecordByIndex(row);
    // A negative wheelAttribute lets items of every attribute onto the wheel.
    return record && !record->notCounted() && (wheelAttribute < 0 || record->attribute() == wheelAttribute) &&
           getNum(record->number()) > 0;
}

// The caller's array must have room for limit rows. The walk begins at the selection itself and
// wraps: with 5 records and selection 3 it visits 3, 4, 0, 1, 2, so an owned selection comes out
// as rows[0].
void CItemMgr::collectWheelRows(const CItemWheel& wheel, i32 limit, i32* rows, i32* found) const
{
    *found = 0;
    if (recordCount <= 0)
        return;
    // A selection beyond the table starts the walk at row 0.
    const i32 start = wheel.selection >= 0 && wheel.selection < recordCount ? wheel.selection : 0;
    for (i32 i = 0; i < recordCount && *found < limit; ++i) {
        const i32 row = (start + i) % recordCount;
        if (isWheelRow(row))
            rows[(*found)++] = row;
    }
}

i32 CItemMgr::nextOwnedIndex(const CItemWheel& wheel) const
{
    i32 rows[kForwardLimit];
    i32 found = 0;
    collectWheelRows(wheel, kForwardLimit, rows, &found);
    // An owned selection is rows[0], so the next item is rows[1]. With one owned row that row is
    // returned, and with none the selection stays as it was.
    return found >= 2 ? rows[1] : found == 1 ? rows[0] : wheel.selection;
}

i32 CItemMgr::previousOwnedIndex(const CItemWheel& wheel) const
{
    i32 rows[kBackwardLimit];
    i32 found = 0;
    collectWheelRows(wheel, kBackwardLimit, rows, &found);
    // The walk wraps, so the last row found is the nearest one before the selection. That is why
    // this direction needs the large limit: a walk cut short would return some row in between.
    return found >= 1 ? rows[found - 1] : wheel.selection;
}

void CItemMgr::updateWheel(CItemWheel& w) const
{
    // The position is rebuilt from the player before the state step, which may shift it, and
    // before the offset is added at the end. Keep that order, or the rebuild would wipe out both.
    if (g_charMgr)
        if (const auto player = g_charMgr->getMainPlayer().lock()) {
            w.position.x = player->x - player->scrollX + player->cameraOffsetX + player->shakeX;
            w.position.y = player->y - player->scrollY + player->cameraOffsetY + player->shakeY;
        }
    switch (w.state) {
    case CItemWheel::kOpening:
        w.alpha += kAlphaStep;
        w.offset.y -= kRiseStep;
        if (++w.frame == kStepFrames) {
            w.state = CItemWheel::kIdle;
            w.alpha = 255;
            w.frame = 0;
        }
        break;
    case CItemWheel::kRollingRight:
    case CItemWheel::kRollingLeft: {
        const bool right = w.state == CItemWheel::kRollingRight;
        w.rotation += right ? kRollStep : -kRollStep;
        if (++w.frame == kStepFrames) {
            w.state = CItemWheel::kIdle;
            w.frame = 0;
            w.rotation = 0;
            // Rolling right brings the slot at -36 degrees to the top, and that slot holds the
            // previous row. Selection and rotation change in the same step, so the ring redrawn at
            // rotation 0 shows the same item on top.
            w.selection = right ? previousOwnedIndex(w) : nextOwnedIndex(w);
        }
        break;
    }
    case CItemWheel::kClosing:
        w.alpha -= kAlphaStep;
        w.offset.y += kRiseStep;
        if (++w.frame == kStepFrames) {
            w.state = CItemWheel::kFinished;
            w.frame = 0;
        }
        break;
    case CItemWheel::kGainPopup:
        popupStep(w);
        break;
    default:
        break;
    }
    if (w.state == CItemWheel::kIdle || w.state == CItemWheel::kRollingRight ||
        w.state == CItemWheel::kRollingLeft) {
        // The frame's offset switches between 0 and 12 pixels every 16 updates, and goes on doing
        // so while the ring rolls.
        if (++w.blinkCounter == kBobFrames) {
            w.blinkCounter = 0;
            w.blinkState = w.blinkState ? 0 : kBobOffset;
        }
    }
    w.position.x += w.offset.x;
    w.position.y += w.offset.y;
    w.position.z += w.offset.z;
}
