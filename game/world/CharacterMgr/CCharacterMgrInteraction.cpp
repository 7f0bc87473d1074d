// The interaction-target pass: which gimmicks, items and item icons the
// player lights or faces, whether one is in reach to interact with, the
// icon's mode for it, and the check point in view when nothing is.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "framework/Data/DirectionCodes.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr f32 kRadians = std::numbers::pi_v<f32> / 180.0f;
constexpr f32 kConeReach = 280.0f;
// The cosine of about 53 degrees, the half width of the cone.
constexpr f32 kConeCos = 0.6f;
constexpr f32 kSideCone = 45.0f;
// The 960 by 544 screen, with 100 pixels of slack on the left and top only.
constexpr f32 kScreenLeft = -100.0f, kScreenRight = 960.0f;
constexpr f32 kScreenTop = -100.0f, kScreenBottom = 544.0f;
constexpr f32 kEventCos = 0.707f;
constexpr f32 kEventReach = 280.0f;
constexpr i32 kKeyItemAttribute = 1;
constexpr i32 kPulled = 3;

constexpr i32 kExemptNumbers[] = {45060, 45070, 45080, 45090, 45100, 45110, 45120, 45130, 45140, 4250, 4251, 4300,
    4301, 4360, 4361, 4362, 4363, 4400};

// A nonzero animeId replaces the resource number here. Exempt characters are tested against the
// straight cone alone, not the side cones.
bool isExempt(const CCharacter& c)
{
    const i32 number = c.animeId != 0 ? c.animeId : c.resourceId;
    return std::find(std::begin(kExemptNumbers), std::end(kExemptNumbers), number) != std::end(kExemptNumbers);
}

// Characters besides items and item icons that count as lit within reach.
bool isReachNumber(i32 n) { return n == 4000 || n == 4001 || (n >= 40010 && n <= 40100) || (n >= 42180 && n <= 42200) || n == 43130; }


// The cone from the apex r ahead of the player along the light at phi.
bool coneHits(const CCharacter& c, f32 px, f32 py, f32 phi)
{
    // Angle 0 looks down the map, 90 left and 180 up. With phi 0, the player at (100, 100) and a
    // character of radius 10 at (100, 200), the apex is (100, 110), the offset to it (0, -90) and
    // the cosine 1: a hit.
    const f32 a = phi * kRadians;
    const f32 s = std::sin(a);
    const f32 k = std::cos(a);
    const f32 r = c.hitRadius;
    const f32 dx = px - r * s - c.x;
    const f32 dy = py + r * k - c.y;
    const f32 reach = r + kConeReach;
    // A cheap box test that spares the square root for distant characters; the corners of the box
    // are still cut off by the length test below.
    if (!(std::fabs(dx) < reach && std::fabs(dy) < reach))
        return false;
    const f32 len = std::sqrt(dx * dx + dy * dy);
    // A character exactly on the apex is not divided by zero; its cosine comes out as 0 and it
    // misses.
    const f32 nx = len > 0.0f ? dx / len : dx;
    const f32 ny = len > 0.0f ? dy / len : dy;
    return nx * s + ny * -k > kConeCos && len < reach;
}

// Directions are laid out like a number pad, 8 up and 6 right, so opposites add up to ten; 5 has
// no opposite.
i32 reversed(i32 k)
{
    switch (k) {
    case 1: return 9;
    case 9: return 1;
    case 2: return 8;
    case 8: return 2;
    case 3: return 7;
    case 7: return 3;
    case 4: return 6;
    case 6: return 4;
    default: return k;
    }
}

// The bearing a runs clockwise from the player to the object in whole degrees, 0 being up. Push
// type 1 knows only the diagonals, each with a full quadrant; direction 5 accepts any bearing.
bool bearingMatches(i32 k, i32 pushType, f32 a)
{
    if (k == 5)
        return true;
    if (pushType == 1) {
        switch (k) {
        case 1: return a >= 180 && a < 270;
        case 3: return a >= 90 && a < 180;
        case 7: return a >= 270 && a < 360;
        case 9: return a >= 0 && a < 90;
        default: return false;
        }
    }
    switch (k) {
    case 2: return a >= 141 && a <= 223;
    // Up straddles the wrap from 359 to 0, hence the "or" instead of a range.
    case 8: return a >= 320 || a <= 40;
    case 4: return a >= 230 && a <= 310;
    case 6: return a >= 50 && a <= 130;
    case 1: return a >= 227.5f && a <= 272.5f;
    case 3: return a >= 112.5f && a <= 157.5f;
    case 7: return a >= 292.5f && a <= 337.5f;
    case 9: return a >= 22.5f && a <= 67.5f;
    default: return false;
    }
}

// Without an item manager or a record the item counts as an ordinary one.
bool isKeyItem(i32 itemNo)
{
    const ItemRecord* record = g_itemMgr ? g_itemMgr->findItemRecord(itemNo) : nullptr;
    return record && record->attribute() == kKeyItemAttribute;
}

} // namespace

void CCharacterMgr::chooseIconMode(const CharacterRef& c, const CharacterRef& player, bool facingMode)
{
    if (c->type == VW_CHARACTER_TYPE_ITEM) {
        iconMode = isKeyItem(c->itemNo) ? 4 : 2;
    } else {
        // A hold record takes precedence over an item number: such an object shows mode 3 or 0
        // even when it carries an item.
        const bool holdable = findHoldRecord(c->resourceId) != nullptr;
        if (holdable)
            iconMode = holdDirectionMatch ? 3 : 0;
        else if (c->itemNo > 0)
            iconMode = isKeyItem(c->itemNo) ? 4 : 2;
        else
            iconMode = 1;

        // The push position is judged after the mode was chosen: it counts
        // from the next pass on.
        if (interactionIcon) {
            holdDirectionMatch = 0;
            const f32 deg = std::atan2(-(player->x - c->x), player->y - c->y) / kRadians;
            // Both forms bring the bearing into 0 to 359 but round differently near up: -0.5
            // degrees becomes 0 in facing mode and 359 otherwise.
            const f32 a = facingMode ? f32((360 - i32(std::trunc(-deg))) % 360) : f32(i32(std::trunc(deg + 360.0f)) % 360);
            // A pulled object turns its direction round outside facing mode: pushDirection 8
            // becomes 2, so the player must face down with the object at a bearing of 141 to 223,
            // below them.
            const i32 k = !facingMode && c->liftType == kPulled ? reversed(c->pushDirection) : c->pushDirection;
            if ((k == player->direction || k == 5) && bearingMatches(k, c->pushType, a))
                holdDirectionMatch = 1;
        }
        if (facingMode && holdable && interactionIcon) {
            const i32 kind = interactionIcon->fixedKind >= 0 ? interactionIcon->fixedKind : iconMode;
            interactionIcon->kind = kind < CInteractionIcon::kKinds ? kind : CInteractionIcon::kCheckKind;
        }
    }
    if (interactionIcon)
        interactionIcon->nextKind = iconMode;
}

void CCharacterMgr::offerInteraction(const CharacterRef& c, const CharacterRef& player, bool facingMode)
{
    // The passes admit every value above 0, but only 1 can raise the state; the others can still
    // be marked as lit.
    if (c->checkIconTarget != 1)
        return;
    if (c->isInCheckRange(player)) {
        // Each object in range overwrites the mode, so the last one visited decides: item icons
        // over items, items over gimmicks.
        chooseIconMode(c, player, facingMode);
        interactionState = 2;
    } else if (interactionState == 0) {
        interactionState = 1;
    }
}

void CCharacterMgr::updateInteractionTarget()
{
    interactionState = 0;
    // A fixed state skips the pass, and the light marks keep their values from the last one that
    // ran.
    if (checkIconFix != 0) {
        interactionState = checkIconFix;
        return;
    }
    if (checkIconUse == 0)
        return;
    // Cleared before the player is looked up, so that nothing stays lit once the player is gone.
    for (CharacterType kind : {VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_ITEMICON})
        for (auto& entry : characters[size_t(kind)])
            entry.second->lightHit = entry.second->ghostLightHit = 0;
    const CharacterRef player = mainPlayer.lock();
    if (!player)
        return;
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    // In this mode the player's facing stands in for the light's angle, and only gimmicks are
    // considered.
    const bool facingMode = (g_mapHolder && g_mapHolder->homeFlag) || (map && map->camera.filterType == 2);
    const f32 px = player->x;
    const f32 py = player->y;

    if (facingMode) {
        const f32 phi = getDirAngle(player->direction);
        walk(VW_CHARACTER_TYPE_GIMMICK, [&](const CharacterRef& c) {
            if (c->checkIconTarget <= 0)
                return;
            // Within check range the two side cones widen the view to roughly 98 degrees each way,
            // 53 plus 45.
            const bool lit = coneHits(*c, px, py, phi) ||
                             (c->isInCheckRange(player) &&
                                 (coneHits(*c, px, py, phi - kSideCone) || coneHits(*c, px, py, phi + kSideCone)));
            if (!lit)
                return;
            c->lightHit = c->ghostLightHit = 1;
            offerInteraction(c, player, true);
        });
    } else {
        for (CharacterType kind : {VW_CHARACTER_TYPE_GIMMICK, VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_ITEMICON})
            walk(kind, [&](const CharacterRef& c) {
                const f32 sx = c->x - c->scrollX;
                const f32 sy = c->y - c->scrollY;
                if (sx < kScreenLeft || sx > kScreenRight || sy < kScreenTop || sy > kScreenBottom ||
                    c->checkIconTarget <= 0 || !player->ghostLight)
                    return;
                // The light's angle counts whether it is on or off.
                const f32 phi = player->ghostLight->angle;
                bool cone = coneHits(*c, px, py, phi);
                if (!cone && c->isInCheckRange(player) && !isExempt(*c))
                    cone = coneHits(*c, px, py, phi - kSideCone) || coneHits(*c, px, py, phi + kSideCone);
                bool reach = false;
                if (kind != VW_CHARACTER_TYPE_GIMMICK || isReachNumber(c->resourceId))
                    reach = isNearPoint(c, px, py);
                // A blocked sight line takes away the light marks only; the offer below is still
                // made.
                if ((cone || reach) && map && map->isHitSightLine(c->x, c->y, px, py))
                    cone = reach = false;
                if (cone || reach) {
                    c->lightHit = 1;
                    c->ghostLightHit = cone ? 1 : 0;
                }
                // Made for unlit objects as well, unlike in facing mode, where an unlit gimmick
                // has already been left.
                offerInteraction(c, player, false);
            });
    }

    if (interactionState == 2 || !g_eventMgr)
        return;
    // Here a light that is switched off does not count, and the facing is used instead.
    const f32 theta = player->ghostLight && player->ghostLight->active ? player->ghostLight->angle
                                                                        : getDirAngle(player->direction);
    const f32 t = theta * kRadians;
    // The vector points against the look direction, as in coneHits: angle 0 looks down and gives
    // (0, -1).
    const ViewedEvent viewed = g_eventMgr->findEventInView(px, py, std::sin(t), -std::cos(t), kEventCos, kEventReach);
    // A point must beat the state reached so far: level 1 changes nothing once an object has
    // raised it to 1.
    if (viewed.event && viewed.event->areFlagsSet() && viewed.level > interactionState) {
        iconMode = 1;
        if (interactionIcon)
            interactionIcon->nextKind = 1;
        interactionState = viewed.level;
    }
}
