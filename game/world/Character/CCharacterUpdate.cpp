// The character's per-frame step and its draws: motions, removal countdown,
// the player's trail, and everything the instance shows.

#include "world/Character/CCharacter.h"

#include "framework/Data/DirectionCodes.h"
#include "Core/File/CFileHandle.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr f32 kDepthRange = 59999.0f;
constexpr f32 kDepthScale = 0.75f;
constexpr f32 kTrailStep = 32.0f;
constexpr size_t kTrailLimit = 100;
constexpr f32 kScreenCentreX = 480.0f;
constexpr f32 kScreenCentreY = 272.0f;
constexpr i32 kPickUp = 8;
constexpr i32 kPutDown = 9;
constexpr i32 kStandUp = 5;
constexpr i32 kCameraStill = 2;

constexpr i32 kListedAnimes[] = {45060, 45070, 45080, 45090, 45100, 45110, 45120, 45130, 45140, 4250, 4251, 4300,
    4301, 4360, 4361, 4362, 4363, 4400};
constexpr i32 kBackDepthNumbers[] = {43010, 43040, 43050, 43080, 43170, 43180, 45260, 7002, 7003, 7005};

template <size_t N>
bool listed(const i32 (&numbers)[N], i32 n)
{
    return std::find(std::begin(numbers), std::end(numbers), n) != std::end(numbers);
}

f32 depthKey(f32 v, f32 scale) { return (kDepthRange - v) * scale / kDepthRange; }

// Colour factors outside 0..1 would wrap, and NaN or huge ones convert undefined.
u32 channel(f32 factor)
{
    const f32 f = factor >= 0.0f ? std::min(factor, 1.0f) : 0.0f;
    return u32(f * 255.0f) & 0xFFu;
}

// Facing by the angle of a movement, 0 down and growing towards the left, in
// sectors offset by 27.5 degrees.
constexpr i32 kFacingBySector[8] = {2, 1, 4, 7, 8, 9, 6, 3};

} // namespace

void CCharacter::update()
{
    // The motions step; a finished one is dropped.
    bool finished = false;
    for (const std::unique_ptr<CCharaMotion>& motion : motions) {
        motion->update();
        finished = finished || motion->type == kMotionFinished;
    }
    if (finished)
        motions.remove_if([](const std::unique_ptr<CCharaMotion>& m) { return m->type == kMotionFinished; });
    // A deletion counts down.
    if (deleteCountdown > 0)
        deleteCountdown -= 1;
    // The ghost light follows the character.
    if (pixie && ghostLight)
        updateLight();
    // The player's trail, when the player has moved.
    if (type == VW_CHARACTER_TYPE_PLAYER) {
        const bool moved = positionTrail.empty() || std::hypot(x - positionTrail.front().x,
                                                        y - positionTrail.front().y) > kTrailStep;
        if (moved) {
            positionTrail.push_front(RoutePoint{x, y, z});
            if (positionTrail.size() >= kTrailLimit)
                positionTrail.pop_back();
        }
    }
    // A carried character stays with its carrier.
    if (isLifted)
        placeCarried();
    else if (pixie)
        placeInstance();
    // A pick-up or put-down ends with its animation.
    if (type == VW_CHARACTER_TYPE_PLAYER && (animation == kPickUp || animation == kPutDown)) {
        if (pixie && pixie->ended) {
            if (animation == kPickUp)
                setAnimation(kStandUp, false);
            else if (lifted)
                putDownCarried();
        }
        return;
    }
    // A let-go load is released.
    if (lifted)
        updateRelease();
}

void CCharacter::placeInstance()
{
    PixieInstance& p = *pixie;
    // The draw depth from the feet's height on the map.
    f32 depth = type == VW_CHARACTER_TYPE_EVENT ? 0.0f : depthKey(zOffset + y + height, kDepthScale);
    // A character of a scroll layer takes that layer's depth.
    if (belongLayer >= 0) {
        f32 factor = kDepthScale;
        if (belongLayer < CMapMgr::kLayers)
            factor = g_mapMgr ? g_mapMgr->layerDepth[size_t(belongLayer)] : kDepthScale;
        depth = depthKey(zOffset, factor);
    }
    if (isListedAnime() && animation == 2)
        depth = 0.889f;
    if (type == VW_CHARACTER_TYPE_ITEM || resourceId == 7007 || resourceId == 7008)
        depth = 0.889f;
    if (resourceId == 45330 || resourceId == 45340)
        depth = 0.888f;
    if (listed(kBackDepthNumbers, resourceId))
        depth = 0.8899f;
    // On a scrolling map the draw position is the map position.
    if (mapScrollMode) {
        p.x = x;
        p.y = y + height;
        p.depth = z;
    } else {
        if (screenMode)
            depth = z + zOffset;
        if (type == VW_CHARACTER_TYPE_EVENT) {
            p.x = kScreenCentreX;
            p.y = kScreenCentreY;
        } else {
            p.x = x - std::trunc(scrollX) + cameraOffsetX + shakeX;
            p.y = y + height - std::trunc(scrollY) + cameraOffsetY + shakeY;
        }
        p.depth = depth;
    }
    // The instance has no visibility of its own: draw reads `visible`.
    p.rotation = rotation;
    p.scaleX = scaleX;
    p.scaleY = scaleY;
    p.colour = channel(alpha) << 24 | channel(blue) << 16 | channel(green) << 8 | channel(red);
    p.control = u8((p.control & ~kPixieChangeBits) | 0x01);
}

void CCharacter::updateLight() { ghostLight->update(); }

void CCharacter::draw()
{
    if (PixieInstance* p = pixie.get()) {
        if (!visible || alpha == 0.0f)
            return;
        if (!hidden && !hiddenByDistance) {
            p->drawContext = drawLayer;
            p->draw(-1);
        }
    }
    drawStrap();
}

void CCharacter::drawVicinityMask()
{
    CGraResource* texture = vicinityMask ? vicinityMask->texture.get() : nullptr;
    if (!texture || !g_screenView)
        return;
    const f32 w = f32(texture->width), h = f32(texture->height);
    const f32 angle = getDirAngle(direction);
    const f32 sx = x - scrollX;
    const f32 sy = y + height - scrollY;
    // The cosine takes the angle's number as it stands.
    const f32 depth = depthKey(y + height + 1.0f + 5.0f * std::cos(angle), kDepthScale);
    const u32 white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    g_screenView->drawSpriteQuadRotColors(sx - w / 2.0f, sy - h / 2.0f, depth, w, h, vicinityMask->texture, 0.0f, 0.0f, w, h,
        white, 0, 0.0f, 0.0f, angle);
}

void CCharacter::setPosition(f32 toX, f32 toY, f32 toZ)
{
    if (autoDirection) {
        const f32 dx = toX - x, dy = toY - y;
        i32 facing = -1;
        if (dy == 0.0f && dx == 0.0f) {
            facing = 2;
        } else if (dy == 0.0f) {
            facing = dx > 0.0f ? 6 : 4;
        } else {
            f32 angle = std::atan(-dx / dy) * 180.0f / 3.14159265f;
            if (dy < 0.0f)
                angle += 180.0f;
            if (angle < 0.0f)
                angle += 360.0f;
            // A movement that is no number turns the character nowhere.
            const f32 sector = std::floor(std::fmod(angle + 27.5f, 360.0f) / 45.0f);
            if (sector >= 0.0f && sector < 8.0f)
                facing = kFacingBySector[i32(sector)];
        }
        if (facing != -1) {
            setDirection(facing);
            // The hand light turns with the walker.
            if (ghostLight)
                ghostLight->targetAngle = i32(getDirAngle(direction));
        }
    }
    x = toX;
    y = toY;
    z = toZ;
}

bool CCharacter::isListedAnime() const { return listed(kListedAnimes, animationFileNumber()); }

u32 CCharacter::checkScreenEdge() const
{
    if (type != VW_CHARACTER_TYPE_PLAYER)
        return 0;
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    if (!map || map->camera.moveMode != kCameraStill)
        return 0;
    const f32 sx = x - scrollX + cameraOffsetX + shakeX;
    const f32 sy = y + height - scrollY + cameraOffsetY + shakeY;
    u32 edges = 0;
    if (sx > 1010.0f)
        edges |= 0x1000;
    if (sy > 564.0f)
        edges |= 0x10;
    if (sx < -50.0f)
        edges |= 0x1;
    if (sy < 30.0f)
        edges |= 0x100;
    return edges;
}
