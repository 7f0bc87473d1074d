// Motion numbers and facing: the instance plays direction + motion x 10, a
// carrier's motions follow what it carries, and a player's facing obeys the
// hold flag and side-view maps.

#include "world/Character/CCharacter.h"

#include "framework/ScriptMgr/CScriptMgr.h"
#include "world/Character/GameFlag.h"
#include "world/Map/CMapMgr.h"

namespace {

enum LiftType : i32 {
    kLiftPush = 0,
    kLiftHold = 1,
    kLiftHoldHand = 2,
    kLiftPull = 3,
};

constexpr i32 kWalk = 1;
constexpr i32 kRun = 3;
constexpr i32 kDash = 4;
constexpr i32 kHeld = 10;
constexpr i32 kPickUp = 8;
constexpr i32 kPutDown = 9;
// The dying-motion flag (the scripts' VW_GAMEFLAG_DYING_MOTION) switches
// walking and running for their dying forms.
constexpr i32 kDyingMotionFlag = 10;
// While the hold flag is set a player faces left.
constexpr i32 kHoldFlag = 11;

// Scripts may give any numbers: the sum is taken in 64 bits and kept to 32.
i32 animationNumber(i32 direction, i32 motion) { return i32(u32(i64(direction) + i64(motion) * 10)); }

// Costumes 20 and 21 hold hands in motions of their own.
bool handCostume(i32 costume) { return costume / 10 == 2; }

struct HandMotions {
    i32 carrier;
    i32 partner;
};

HandMotions handMotions(i32 anim, bool lit)
{
    switch (anim) {
    case kWalk:
        return {lit ? 505 : 501, 501};
    case kRun:
        return {lit ? 506 : 503, 503};
    case kDash:
        return {lit ? 507 : 504, 504};
    case 505:
        return {anim, 501};
    case 506:
        return {anim, 503};
    case 507:
        return {anim, 504};
    default:
        return {anim, anim};
    }
}

} // namespace

void CCharacter::applyPixieAnimation(i32 anim, bool keepFrame)
{
    if (!pixie)
        return;
    const i32 number = animationNumber(direction, anim);
    if (number == pixieAnimation)
        return;
    pixie->setAnimation(u16(number), keepFrame);
    pixieAnimation = number;
}

void CCharacter::setAnimation(i32 anim, bool keepFrame)
{
    // A character carrying something takes the carrying motions.
    if (CCharacter* carried = lifted.get()) {
        if (animation == kPickUp || animation == kPutDown) {
            // Picking up or putting down plays to its end first.
            if (!pixie || !pixie->ended)
                return;
        } else if (liftType == kLiftHold) {
            // Walking with a load is its own motion.
            if (anim == kWalk)
                anim = 5;
            else if (anim == kRun || anim == kDash)
                anim = 6;
            carried->animation = kHeld;
        } else if (liftType != kLiftHoldHand) {
            anim = 7;
        } else {
            // With the hand light lit, the hand motions.
            const bool lit = ghostLight && handCostume(carried->costume);
            HandMotions m = handMotions(anim, lit);
            if (handCostume(carried->costume) && m.partner / 100 == 5)
                m.partner += 100;
            carried->applyPixieAnimation(m.partner, keepFrame);
            carried->animation = m.partner;
            if (handCostume(costume) && m.carrier / 100 == 5)
                m.carrier += 100;
            anim = m.carrier;
        }
    }
    // A dying player walks and runs in its dying forms.
    if (gameFlagOn(kDyingMotionFlag)) {
        if (anim == kWalk)
            anim = 211;
        else if (anim == kRun || anim == kDash)
            anim = 213;
    }
    applyPixieAnimation(anim, keepFrame);
    animation = anim;
}

void CCharacter::setDirection(i32 dir)
{
    // Pushing or pulling keeps the way the character faces.
    if (lifted && (liftType == kLiftPush || liftType == kLiftPull))
        return;
    // A player held in place faces left.
    if (type == VW_CHARACTER_TYPE_PLAYER && gameFlagOn(kHoldFlag)) {
        direction = 4;
    } else {
        const bool sideView = g_mapMgr && g_mapMgr->scrollUse && g_mapMgr->sideView;
        const bool demo = g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning;
        if (type == VW_CHARACTER_TYPE_PLAYER && sideView && !demo) {
            if (dir == 1 || dir == 7)
                dir = 4;
            else if (dir == 3 || dir == 9)
                dir = 6;
        }
        direction = dir;
    }
    // The animation follows the new direction.
    setAnimation(animation, animationFramePreserve != 0);
}
