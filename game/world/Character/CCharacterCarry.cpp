// Carrying a partner: the poses of each way of carrying, the partner placed
// by its carrier every frame, the release when the Action input is let go,
// and the put-down in front of the carrier.

#include "world/Character/CCharacter.h"

#include "framework/Data/DirectionCodes.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Input/InputActions.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/CharacterMgr/ScriptPlayState.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <cmath>

namespace {

enum LiftType : i32 { kPush = 0, kHold = 1, kHoldHand = 2, kPull = 3 };

constexpr i32 kStand = 1;
constexpr i32 kLiftPose = 7;
constexpr i32 kPickUp = 8;
constexpr i32 kPutDown = 9;
constexpr i32 kHeld = 10;
constexpr f32 kPutDownReach = 46.0f;
constexpr f32 kDepthRange = 59999.0f;
constexpr f32 kThird = 13.333333f;

// Where the partner walks beside the player, by the player's facing.
DirVector handOffset(i32 direction)
{
    switch (direction) {
    case 1: return {kThird, -kThird};
    case 2: return {-20.0f, -20.0f};
    case 3: return {-kThird, -kThird};
    case 4: return {20.0f, 0.0f};
    case 6: return {-20.0f, 0.0f};
    case 7: return {kThird, kThird};
    case 8: return {20.0f, 20.0f};
    case 9: return {-kThird, kThird};
    default: return {0.0f, 0.0f};
    }
}

DirVector putDownDirection(i32 direction)
{
    switch (direction) {
    case 1: return {-0.707107f, 0.707107f};
    case 2: return {0.0f, 1.0f};
    case 3: return {0.707107f, 0.707107f};
    case 4: return {-1.0f, 0.0f};
    case 6: return {1.0f, 0.0f};
    case 7: return {-0.707107f, -0.707107f};
    case 8: return {0.0f, -1.0f};
    case 9: return {0.707107f, -0.707107f};
    default: return {1.0f, 1.0f};
    }
}

// The hand-holding motion by costume and light; 0 for a costume without one.
i32 handMotion(const CCharacter& c)
{
    // The tens of the costume number pick the set: costume 21 gives set 2. The light is tested for
    // being carried, not lit, so one that is switched off still picks 505 or 605.
    const i32 set = c.costume / 10;
    if (set == 0)
        return c.ghostLight ? 505 : 501;
    if (set == 2)
        return c.ghostLight ? 605 : 601;
    return 0;
}

void moveTo(const std::shared_ptr<CCharacter>& c, f32 x, f32 y, f32 frames)
{
    auto motion = std::make_unique<CCharaMotion>(c);
    motion->setMove(x, y, 0.0f, frames);
    c->addMotion(std::move(motion));
}

// Placed by its own position, the scroll not truncated.
void placeByPosition(CCharacter& c)
{
    PixieInstance* p = c.pixie.get();
    if (!p)
        return;
    p->x = c.x - c.scrollX + c.cameraOffsetX + c.shakeX;
    p->y = c.y + c.height - c.scrollY + c.cameraOffsetY + c.shakeY;
    // Depth falls as y grows: with no height or offset it is 0.75 at y 0 and about 0.7425 at y
    // 600.
    p->depth = (kDepthRange - (c.zOffset + c.height + c.y)) * 0.75f / kDepthRange;
}

bool actionHeld()
{
    return getInputConfig().isActionPress(kActionAction) || (getMouseState().events & mouseevent::kPrimaryHeld) != 0;
}

} // namespace

void CCharacter::setLiftType(i32 t)
{
    // Stored before any pose is set, because setAnimation and setDirection read liftType to change
    // or refuse what they are given.
    liftType = t;
    if (t == kHold) {
        setAnimation(kPickUp, false);
        if (lifted) {
            lifted->setAnimation(kHeld, false);
            lifted->autoDirection = 0;
            lifted->setDirection(direction);
            moveTo(lifted, x, y, 1.0f);
        }
    } else if (t == kHoldHand) {
        if (const i32 motion = handMotion(*this))
            setAnimation(motion, false);
        // The partner's pose comes second because the carrier's setAnimation has already given it
        // one. A carrier in costume 20 with a light passes 605 to both; a partner in costume 0
        // without a light then gets its own 501.
        if (lifted) {
            if (const i32 motion = handMotion(*lifted))
                lifted->setAnimation(motion, false);
            lifted->autoDirection = 0;
        }
    } else {
        setAnimation(kLiftPose, false);
    }
    if (t != kHoldHand && ghostLight) {
        lightStateBeforeLift = ghostLight->active;
        ghostLight->active = 0;
    }
}

// Runs on the partner, not the carrier: the carrier is taken to be the main player, and its
// liftType decides the placing.
void CCharacter::placeCarried()
{
    const std::shared_ptr<CCharacter> carrier = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    if (!carrier)
        return;
    switch (carrier->liftType) {
    case kHold: {
        f32 lx = 0.0f, ly = 0.0f, lz = 0.0f;
        carrier->getLocator("hold", &lx, &ly, &lz);
        f32 e = 0.0f;
        const i32 d = carrier->direction;
        // Depth nudges around the locator, in the scale of placeByPosition: 0.001 equals about 80
        // units further up the map, -0.0003 about 24 units further down. The partner's y is
        // compared before it is overwritten below, so this has to come first.
        if (d == 4 || d == 6 || d == 7 || d == 8 || d == 9) {
            const bool carrying = carrier->pixie && carrier->pixie->animationId / 10 == 6;
            if (carrying || (pixie && pixie->y > ly))
                e = 0.001f;
        } else if (d == 1 || d == 2 || d == 3) {
            e = -0.0003f;
        }
        if (PixieInstance* p = pixie.get()) {
            p->x = lx;
            p->y = ly;
            p->depth = lz + e;
        }
        setDirection(d);
        break;
    }
    case kPush:
    case kPull:
        placeByPosition(*this);
        break;
    case kHoldHand: {
        const DirVector o = handOffset(carrier->direction);
        const std::shared_ptr<CCharacter> self = g_charMgr->get(type, id);
        if (self)
            moveTo(self, carrier->x + o.x, carrier->y + o.y, 2.0f);
        placeByPosition(*this);
        break;
    }
    default:
        break;
    }
}

// Callers empty lifted first. Otherwise setAnimation would still see a load and turn motion 1 into
// 5 or 7, or refuse it while the put-down plays. liftType must keep its value until here, since it
// tells whether the light was put out.
void CCharacter::restoreAfterLift()
{
    setAnimation(kStand, false);
    if (liftType != kHoldHand && ghostLight) {
        ghostLight->active = ghostLight->batteryState == 2 ? 0 : lightStateBeforeLift;
        const f32 angle = getDirAngle(direction);
        ghostLight->targetAngle = i32(angle);
        ghostLight->angle = angle;
    }
    booting = 0;
}

// Needs a carried character: lifted is read without a test. In a demo the input does not count and
// a cleared enableLift releases; otherwise letting go of the input does so too. scriptMove holds
// back both.
void CCharacter::updateRelease()
{
    if (demoRunning() && lifted->enableLift)
        return;
    const bool held = actionHeld();
    if (g_scriptMgr && g_scriptMgr->scriptMove)
        return;
    if (held && lifted->enableLift)
        return;
    // The partner stays in lifted while the put-down plays; putDownCarried ends the carry. If the
    // pick-up is still playing, setAnimation ignores this request and a later call has to repeat
    // it.
    if (!demoRunning() && liftType == kHold) {
        setAnimation(kPutDown, false);
        return;
    }
    lifted->isLifted = 0;
    if (liftType == kHoldHand) {
        lifted->setDirection(direction);
        lifted->setAnimation(kStand, false);
    }
    lifted.reset();
    restoreAfterLift();
}

void CCharacter::putDownCarried()
{
    const std::shared_ptr<CCharacter> partner = lifted;
    const DirVector u = putDownDirection(direction);
    f32 fx = x + kPutDownReach * u.x;
    f32 fy = y + kPutDownReach * u.y;
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    // A partner without a radius is put down at the point ahead, walls or not.
    if (partner->hitRadius > 0.0f && map) {
        f32 dx = fx - x, dy = fy - y;
        HitResult first;
        // The slide is a movement from the carrier's place, not a point. From (100, 100) facing 6
        // the aim is (146, 100); a slide of (20, 0) makes the second line end at (120, 100). If
        // that hits too, its slide is taken without a third test.
        if (map->checkHitLine(x, y, fx, fy, partner->hitRadius, partner->throwed, first)) {
            dx = first.slideX;
            dy = first.slideY;
            HitResult second;
            if (map->checkHitLine(x, y, x + dx, y + dy, partner->hitRadius, partner->throwed, second)) {
                dx = second.slideX;
                dy = second.slideY;
            }
            fx = x + dx;
            fy = y + dy;
        }
        map->lastHitSegment = nullptr;
    }
    // Old moves go first: addMotion keeps one task of a kind and would drop the put-down move if
    // the partner still had one running.
    removeMoveMotions();
    partner->removeMoveMotions();
    moveTo(partner, fx, fy, 0.0f);
    partner->animation = 0;
    partner->isLifted = 0;
    lifted.reset();
    restoreAfterLift();
}
