/*
 * Steps an animated icon at the main player through opening, shown and closing, with a change-out
 * and change-in pair for swapping kinds. The constructor takes a count on the resource file and
 * starts the opening; each update then places the animation, reads its frame and moves the phase
 * on when that frame reaches the phase's end. The inputs are interactionState, nextKind and
 * closeRequest, and ended tells the owner that nothing more will happen.
 */
#include "world/CharacterMgr/CInteractionIcon.h"

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <cmath>
#include <limits>

namespace {

constexpr f32 kOpeningEnd = 8.0f;
constexpr f32 kChangingInEnd = 4.0f;
constexpr f32 kClosingEnd = 8.0f;
constexpr f32 kChangingOutEnd = 3.0f;

bool isKind(i32 k) { return k >= 0 && k < CInteractionIcon::kKinds; }

} // namespace

CInteractionIcon::CInteractionIcon(i32 state, i32 kindWanted, bool fixed)
{
    CResourceFile* live = g_resourceMgr ? g_resourceMgr->find("ch6000.pxd") : nullptr;
    // The cast gives null both for an absent file and for one of another type; no count is then
    // taken.
    m_file = dynamic_cast<CCharaAnimFile*>(live);
    if (m_file) {
        m_file->refs += 1;
        if (g_pixieMgr)
            g_pixieMgr->createInstance(&pixie, m_file->id, makeNameKey("6000"));
    }
    if (PixieInstance* p = pixie.get()) {
        p->rotation = 0.0f;
        p->scaleX = p->scaleY = 1.0f;
        p->enabled = 1;
        p->colour = 0xFFFFFFFFu;
        // The manager draws the icon itself, after the frame's update.
        p->ownerDriven = 0;
    }
    interactionState = state;
    // Only state 2 starts with the wanted kind: state 1 with kind 3 starts as kind 0.
    kind = state == 2 ? kindWanted : 0;
    if (fixed) {
        fixedKind = kindWanted;
        // A fixed kind of -1 keeps the kind chosen above, and update treats the icon as not fixed.
        if (kindWanted >= 0)
            kind = kindWanted;
    } else {
        fixedKind = -1;
    }
    // A fixed kind comes from scripts as any number: one outside the five
    // shows the check icon.
    if (!isKind(kind))
        kind = kCheckKind;
    nextKind = 1;
    phase = kOpening;
    play(animationOf(kind, kOpening));
}

CInteractionIcon::~CInteractionIcon()
{
    // The animation was made from the file, so it goes before the file's count is given back.
    pixie.reset();
    if (m_file)
        m_file->refs -= 1;
}

u16 CInteractionIcon::animationOf(i32 kindShown, i32 p) const
{
    // Phase values double as offsets: kind 2 closing is 110 + 2 = 112.
    return u16(baseAnimations[size_t(isKind(kindShown) ? kindShown : kCheckKind)] + p);
}

void CInteractionIcon::play(u16 animation)
{
    if (PixieInstance* p = pixie.get())
        p->setAnimation(animation, false);
}

// Without an animation every phase counts as played out, so the icon still
// opens, closes and ends.
f32 CInteractionIcon::currentFrame() const
{
    return pixie ? pixie->frame : std::numeric_limits<f32>::max();
}

void CInteractionIcon::setPhase(i32 p)
{
    phase = p;
    play(animationOf(kind, p));
}

void CInteractionIcon::update()
{
    if (ended)
        return;
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    if (player) {
        if (PixieInstance* p = pixie.get()) {
            p->x = std::trunc(player->cameraOffsetX) + player->x - player->scrollX;
            p->y = player->y + player->height + std::trunc(player->cameraOffsetY) - player->scrollY;
            p->depth = 0.0f;
        }
        // A hidden player ends the icon at once, without the closing animation.
        if (!player->visible) {
            ended = 1;
            return;
        }
    }

    const bool hasFixed = fixedKind != -1;
    const i32 phaseBefore = phase;
    // Read before any phase change, because starting another animation may move the frame.
    const f32 f = currentFrame();
    switch (phase) {
    case kShown:
        if (closeRequest) {
            setPhase(kClosing);
        } else if (hasFixed) {
            if (interactionState == 0)
                setPhase(kClosing);
        } else if (interactionState == 0) {
            setPhase(kClosing);
        } else if (interactionState == 1 && kind != 0) {
            pendingKind = 0;
            setPhase(kChangingOut);
        } else if (interactionState == 2 && kind == 0 && g_charMgr && g_charMgr->holdDirectionMatch) {
            pendingKind = nextKind;
            setPhase(kChangingOut);
        }
        break;
    case kOpening:
    case kChangingIn:
        // With closeRequest set, the opening plays out first and the shown phase then starts the
        // closing.
        if (interactionState == 0 && !closeRequest) {
            // Closing takes over at the frame reached, not from its start.
            setPhase(kClosing);
            // An opening broken off at frame 5 closes from frame 5 towards 8.
            if (PixieInstance* p = pixie.get())
                p->setFrameF(f);
        } else if (f >= (phase == kOpening ? kOpeningEnd : kChangingInEnd)) {
            setPhase(kShown);
        }
        break;
    case kClosing:
        if (f >= kClosingEnd)
            ended = 1;
        break;
    case kChangingOut:
        if (f >= kChangingOutEnd) {
            // The kind changes before setPhase, which picks the change-in animation from it.
            if (!hasFixed)
                kind = isKind(pendingKind) ? pendingKind : kCheckKind;
            setPhase(kChangingIn);
        }
        break;
    default:
        break;
    }

    // Follows nextKind directly while the icon stays shown. In state 2, kind 0 without
    // holdDirectionMatch is replaced here, skipping the change phases.
    if (!hasFixed && phaseBefore == kShown && phase == kShown && interactionState != 1) {
        const u16 wanted = animationOf(nextKind, kShown);
        if (!pixie || pixie->animationId != wanted) {
            play(wanted);
            kind = isKind(nextKind) ? nextKind : kCheckKind;
        }
    }
}
