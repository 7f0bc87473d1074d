/*
 * Steps and draws the rope in one of two ways. While the target lives, both ends are pinned and
 * the points are worked out afresh from the two anchors. Once it is gone, the world points carry
 * over from frame to frame as a chain dragged behind the owner. Anchors and drawing use screen
 * positions and the chain uses world positions, with the manager's scroll converting between them.
 * Drawing shows whatever the last step left, so the step has to come first.
 */
#include "world/Character/CStrap.h"

#include "Core/File/CFileHandle.h"
#include "framework/Data/DirectionCodes.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr f32 kLinkLength = 4.0f;
constexpr i32 kStraightLinks = 5;
constexpr f32 kSlackStart = 16.0f;
constexpr f32 kSlackRange = 496.0f;
constexpr f32 kDepthRange = 59999.0f;
constexpr f32 kCollarOffset = 26.0f;
constexpr i32 kBlendInteraction = 1;
constexpr u32 kWhite = 0xFFFFFFFFu;
constexpr f32 kDegrees = 180.0f / std::numbers::pi_v<f32>;

// Falls back to the scrolled position when the character has no text or no instance. An instance
// lacking the named locator still counts as success and yields the locator defaults.
StrapPoint anchorOf(const CCharacter& c)
{
    StrapPoint at;
    if (const char* name = c.getText(); name && c.getLocator(name, &at.x, &at.y, &at.z))
        return at;
    return {c.x - c.scrollX, c.y - c.scrollY, c.z - c.scrollZ};
}

void managerScroll(f32& sx, f32& sy)
{
    sx = g_charMgr ? g_charMgr->cameraValues[0] : 0.0f;
    sy = g_charMgr ? g_charMgr->cameraValues[1] : 0.0f;
}

// Depth falls as y grows, from 0.75 at y 0 to 0 at 59999.
f32 depthAt(f32 y) { return (kDepthRange - y) * 0.75f / kDepthRange; }

} // namespace

CStrap::~CStrap()
{
    if (m_collar)
        m_collar->refs -= 1;
}

// An end without a character keeps its last anchor.
void CStrap::setAnchors()
{
    if (owner)
        anchorA = anchorOf(*owner);
    if (const std::shared_ptr<CCharacter> t = target.lock())
        anchorB = anchorOf(*t);
}

// Needs both anchors set. The offset k is zero at the first and last point, so the ends sit on
// their anchors. A level rope 264 long has a slack of 0.5 and a factor of 1.75, which puts point
// 24 about 20.6 lower.
void CStrap::simulate()
{
    f32 sx = 0.0f, sy = 0.0f;
    managerScroll(sx, sy);
    const f32 dx = anchorB.x - anchorA.x;
    const f32 dy = anchorB.y - anchorA.y;
    const f32 length = std::sqrt(dx * dx + dy * dy);
    // Despite its name this grows with tautness: 0 up to a length of 16, 1 from 512 on, where the
    // sag is smallest.
    const f32 slack = std::clamp((length - kSlackStart) / kSlackRange, 0.0f, 1.0f);
    const f32 theta = std::atan2(dy, dx);
    for (i32 i = 0; i < kPoints; ++i) {
        const f32 t = f32(i) / f32(kPoints - 1);
        const f32 k = (1.0f - t) * f32(i) * (1.5f * (1.0f - slack) + 1.0f);
        StrapPoint& p = screenPoints[size_t(i)];
        p.x = anchorA.x + t * dx + std::sin(theta) * k;
        // The absolute value keeps the sag towards larger y whichever way the rope runs.
        p.y = anchorA.y + t * dy + std::fabs(std::cos(theta) * k);
        p.z = anchorA.z + t * (anchorB.z - anchorA.z);
        // Kept so that a rope losing its target starts its loose chain from where it hung.
        worldPoints[size_t(i)] = {p.x + sx, p.y + sy, p.z};
    }
}

// A result of -1 makes the character's draw destroy the strap. Reset flags are cleared as they are
// read, so each acts once.
i32 CStrap::update()
{
    if (!owner)
        return -1;
    if (owner->strapReset) {
        owner->strapReset = 0;
        return -1;
    }
    // A target that reset its strap or vanished lets go of its end.
    if (const std::shared_ptr<CCharacter> t = target.lock()) {
        if (t->strapReset) {
            t->strapReset = 0;
            target.reset();
        }
    } else {
        target.reset();
    }
    setAnchors();
    if (!target.expired()) {
        simulate();
        return 0;
    }

    f32 sx = 0.0f, sy = 0.0f;
    managerScroll(sx, sy);
    worldPoints[0].x = anchorA.x + sx;
    worldPoints[0].y = anchorA.y + sy;
    // Angle 0 points to (0, -1) and 90 to (1, 0). The first five links lie straight along this
    // way, 20 units in all.
    const f32 a = getDirAngle(owner->direction) / kDegrees;
    f32 ux = std::sin(a);
    f32 uy = -std::cos(a);
    for (i32 i = 1; i < kPoints; ++i) {
        const StrapPoint& prev = worldPoints[size_t(i - 1)];
        StrapPoint& p = worldPoints[size_t(i)];
        if (i > kStraightLinks) {
            // Each link trails its predecessor towards where it was. One
            // that lands exactly on its old place has no way to go: it keeps
            // the way of the link before it, or the points would stay no
            // number for good.
            const f32 vx = p.x - prev.x;
            const f32 vy = p.y - prev.y;
            const f32 len = std::sqrt(vx * vx + vy * vy);
            if (len > 0.0f && std::isfinite(len)) {
                ux = vx / len;
                uy = vy / len;
            }
        }
        // The predecessor has already moved this frame, so a pull runs down the whole chain in one
        // pass. With it at (0, 0) and this point at (6, 8), the link ends at (2.4, 3.2).
        p.x = prev.x + kLinkLength * ux;
        p.y = prev.y + kLinkLength * uy;
    }
    for (i32 i = 0; i < kPoints; ++i) {
        const StrapPoint& w = worldPoints[size_t(i)];
        screenPoints[size_t(i)] = {w.x - sx, w.y - sy, w.z};
    }
    return 0;
}

void CStrap::draw()
{
    if (!g_screenView)
        return;
    const TextureRef rope = g_graResTable ? g_graResTable->getTexture(kRopeTexture) : TextureRef();
    f32 angle = 0.0f;
    for (i32 i = 1; i < kPoints; ++i) {
        const StrapPoint& from = screenPoints[size_t(i - 1)];
        const StrapPoint& to = screenPoints[size_t(i)];
        const f32 dx = to.x - from.x;
        const f32 dy = to.y - from.y;
        // Outlives the loop, since the collar is turned by the last link's angle.
        angle = std::atan2(dy, dx) * kDegrees;
        g_screenView->drawSpriteQuadRot(from.x - 1.0f, from.y - 1.0f, depthAt(worldPoints[size_t(i - 1)].y),
            1.1f * std::sqrt(dx * dx + dy * dy), 3.0f, rope, 0.0f, 0.0f, 3.0f, 5.0f, kWhite, kBlendInteraction,
            0.0f, 1.0f, angle);
    }
    if (!target.expired())
        return;
    // Looked up again at each loose draw until it is found; the reference then taken is given back
    // by the destructor.
    if (!m_collar && g_resourceMgr) {
        m_collar = dynamic_cast<CTextureFile*>(g_resourceMgr->find("collar.tga"));
        if (m_collar)
            m_collar->refs += 1;
    }
    if (!m_collar || m_collar->state != kResourceReady || !m_collar->texture)
        return;
    const f32 w = f32(m_collar->width);
    const f32 h = f32(m_collar->height);
    const StrapPoint& end = screenPoints[kPoints - 1];
    // The corner lies 26 units before the rope's end on both axes, which puts the texture's point
    // (26, 26) on that end. The offsets 26 - w/2 and 26 - h/2 give the same point measured from
    // the texture's centre.
    g_screenView->drawSpriteQuadRot(end.x - kCollarOffset, end.y - kCollarOffset,
        depthAt(worldPoints[kPoints - 1].y - kCollarOffset), w, h, m_collar->texture, 0.0f, 0.0f, w, h, kWhite,
        kBlendInteraction, kCollarOffset - w / 2.0f, kCollarOffset - h / 2.0f, angle + 135.0f);
}
