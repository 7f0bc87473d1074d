// The exhaustion overlay: a veil whose frame follows the missing stamina,
// three pulses started on the heartbeat, and the icon over a tired player.

#include "world/CharacterMgr/CCharacterMgr.h"

#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"

#include <algorithm>

namespace {

constexpr i32 kOverlayLevels = 12;
constexpr u16 kVeilAnimation = 100;
constexpr u16 kPulseAnimation = 200;
constexpr u16 kTiredAnimation = 300;
constexpr u16 kExhaustedAnimation = 310;
constexpr u32 kOpaqueWhite = 0xFFFFFFFFu;
constexpr f32 kDepthRange = 59999.0f;

// The live animation file of that name with one more reference taken for the
// overlays (they keep it resident); null when it is not loaded.
CCharaAnimFile* takeAnimationFile(const char* name)
{
    CResourceFile* live = g_resourceMgr ? g_resourceMgr->find(name) : nullptr;
    // A file of another kind under that name yields null, the same as one that is not loaded.
    auto* file = dynamic_cast<CCharaAnimFile*>(live);
    if (file)
        file->refs += 1;
    return file;
}

// A new instance of `object` from the file, posed at the screen centre.
RefPtr<PixieInstance> makeOverlay(const CCharaAnimFile* file, const char* object, u8 active)
{
    RefPtr<PixieInstance> instance;
    // Without the file or the pixie manager the reference stays empty, so callers test it before
    // use.
    if (file && g_pixieMgr)
        g_pixieMgr->createInstance(&instance, file->id, makeNameKey(object));
    if (PixieInstance* p = instance.get()) {
        p->rotation = 0.0f;
        p->scaleX = p->scaleY = 1.0f;
        p->enabled = active;
    }
    return instance;
}

void place(PixieInstance& p, u16 animation, f32 speed)
{
    p.setAnimation(animation, false);
    p.x = 480.0f;
    p.y = 272.0f;
    p.depth = 0.0f;
    p.speed = speed;
}

void restart(PixieInstance& p, u16 animation)
{
    p.enabled = 1;
    p.setAnimation(animation, false);
}

} // namespace

void CCharacterMgr::loadOverlays()
{
    const CCharaAnimFile* veil = takeAnimationFile("ch6050.pxd");
    overlayBase = makeOverlay(veil, "6050", 1);
    // Speed 0 keeps the veil from playing by itself; updateOverlays picks its frame.
    if (overlayBase)
        place(*overlayBase, kVeilAnimation, 0.0f);
    for (RefPtr<PixieInstance>& pulse : overlayPulses) {
        // The pulses share the veil's file and start disabled until a heartbeat starts one.
        pulse = makeOverlay(veil, "6050", 0);
        if (pulse)
            place(*pulse, kPulseAnimation, 1.0f);
    }
    exhaustionIcon = makeOverlay(takeAnimationFile("ch6000.pxd"), "6000", 0);
    if (exhaustionIcon)
        exhaustionIcon->colour = kOpaqueWhite;
}

void CCharacterMgr::updateOverlays()
{
    // The veil is the condition for the whole step: without it the tired icon is not updated
    // either.
    if (!overlayBase)
        return;
    const CharacterRef player = mainPlayer.lock();
    if (!player) {
        overlayLevel = 0;
        return;
    }
    const f32 missing = f32(staminaMax) - f32(stamina);
    // The level moves one step per call, so the veil takes twelve calls to fade in fully and as
    // many to fade out once stamina is full again.
    if (missing > 0.0f) {
        if (overlayLevel < kOverlayLevels)
            ++overlayLevel;
    } else {
        if (overlayLevel > 0)
            --overlayLevel;
        if (overlayLevel < 1)
            return;
    }

    auto pulsesOff = [&] {
        for (RefPtr<PixieInstance>& pulse : overlayPulses)
            if (pulse)
                pulse->enabled = 0;
    };
    if (overlayLevel < 1) {
        pulsesOff();
    } else {
        // Level 6 gives 127.5, cut to alpha 127; level 12 gives 255.
        const i32 alpha = std::clamp(i32(f64(overlayLevel) / 12.0 * 255.0), 0, 255);
        const u32 colour = u32(alpha) << 24 | 0x00FFFFFFu;
        overlayBase->colour = colour;
        // One frame for every two points missing: 301 missing shows frame 150.
        overlayBase->setFrameF(f32(i32(std::max(missing, 0.0f) * 0.5f)));
        if (heartBeatLevel < 1) {
            pulsesOff();
        } else if (heartBeatFrame == 0) {
            // Each beat starts the next of the three in turn, so the pulse of the beat before is
            // not cut short. The index moves on even when an instance is missing.
            if (PixieInstance* pulse = overlayPulses[size_t(overlayPulseIndex)].get())
                restart(*pulse, kPulseAnimation);
            overlayPulseIndex = (overlayPulseIndex + 1) % i32(overlayPulses.size());
        }
        for (RefPtr<PixieInstance>& pulse : overlayPulses)
            if (pulse)
                pulse->colour = colour;
    }

    PixieInstance* icon = exhaustionIcon.get();
    if (!icon)
        return;
    // With a maximum of 1440 the icon appears once 720 or more are missing, and only over a
    // visible player.
    if (missing < f32(staminaMax / 2) || !player->visible) {
        icon->enabled = 0;
        return;
    }
    const u16 wanted = missing >= f32(staminaMax) ? kExhaustedAnimation : kTiredAnimation;
    // Restarted only when it was off or the animation changes; doing so on each call would keep it
    // at its beginning.
    if (!icon->enabled || icon->animationId != wanted)
        restart(*icon, wanted);
    // Depth falls as the player stands lower on the map: 0.75 at y 0, about 0.5 at y 20000 and 0
    // at y 59999.
    icon->depth = (kDepthRange - player->y) * 0.75f / kDepthRange;
    icon->x = cameraValues[2] + player->x + cameraValues[4] - player->scrollX;
    icon->y = player->y + player->height + cameraValues[3] + cameraValues[5] - player->scrollY;
}
